/*
 * Appends auxiliary data and any new context first, so that the entry can carry their new numbers.
 */
#include "maintenance/copier.h"

namespace faunarc {

void Copier::copy(const DecodedEntry& decoded) {
    FaunalEntry entry = decoded.entry;
    if (entry.auxiliary_number != 0) {
        copy_auxiliary_record(entry);
    }
    if (decoded.context != context_) {
        context_number_ = output_.contexts.append(decoded.context);
        // Only a view is kept, so the text must outlive the next call.
        context_ = decoded.context;
    }
    entry.context_number = context_number_;
    output_.data.append(entry);
}

void Copier::copy_auxiliary_record(FaunalEntry& entry) {
    entry.auxiliary_number = output_.append_auxiliary_data(input_.read_auxiliary_data(entry));
}

}  // namespace faunarc
