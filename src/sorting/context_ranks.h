#pragma once

#include <cstdint>
#include <vector>

#include "console/files.h"
#include "fileset/config.h"
#include "fileset/context.h"

namespace faunarc {

/// Where each context record stands in the order of the texts. Equal texts share the place of the
/// first of them, so sorting by rank is sorting by text.
class ContextRanks {
public:
    /// Ranks the contexts by way of two files in the work directory, gone again with this object.
    ContextRanks(const ContextFile& contexts, const PathTable& paths);

    /// 0 for a number that has no record, as a deleted entry may hold.
    std::uint16_t operator[](RecordNumber number) const {
        return number >= 1 && number <= ranks_.size() ? ranks_[number - 1] : 0;
    }

private:
    WorkFile rank_file_;
    std::vector<std::uint16_t> ranks_;
};

}  // namespace faunarc
