/*
 * Keeps context records in a file and their texts in memory, in step with each other. The
 * constructor loads every record; after that, text is answered from memory, while append, replace
 * and cut_back change the file first and the list after it. Records count from 1, so record n is
 * texts_[n - 1].
 */
#include "fileset/context.h"

#include <algorithm>
#include <utility>

#include "console/errors.h"
#include "console/format.h"
#include "console/text.h"

namespace faunarc {
namespace {

constexpr Offset record_size = longest_context;

// Record 1 starts right behind the header and record 3 sixty bytes further on. The number must not
// be 0, as the subtraction is unsigned.
Offset offset_of(std::size_t number) {
    return SetFile::header_size + record_size * static_cast<Offset>(number - 1);
}

// Pads with NULs or cuts to 30 bytes. A text of the full 30 has no NUL, and text_of then takes the
// whole record.
std::string record_of(std::string_view text) {
    std::string record(text);
    record.resize(record_size, '\0');
    return record;
}

std::string text_of(std::string_view record) {
    return std::string(record.substr(0, record.find('\0')));
}

std::string read_record(SetFile& file, std::size_t number) {
    std::string record(record_size, '\0');
    file.read(offset_of(number), std::as_writable_bytes(std::span(record)));
    return record;
}

}  // namespace

// For example, " 0042 " becomes "000000042", and "000" becomes nine zeros. A text that is not a
// plain number, such as " 12A ", loses only its trailing blanks and keeps the leading one.
std::string normalize_context(std::string_view text) {
    constexpr std::ptrdiff_t fewest_digits = 9;
    text = trim_right(text);
    std::string_view digits = trim_left(text);
    if (!is_digits(digits)) {
        return std::string(text);
    }
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    return repeated('0', fewest_digits - std::ssize(digits)).append(digits);
}

ContextFile::ContextFile(std::string name, Access access)
    : ContextFile(SetFile(std::move(name), access, record_size)) {}

ContextFile::ContextFile(SetFile file) : file_(std::move(file)) {
    // count() grows with each text added, and so serves as the loop's counter.
    while (offset_of(count() + 1) < file_.end()) {
        texts_.push_back(text_of(read_record(file_, count() + 1)));
    }
}

void ContextFile::check(std::size_t number) const {
    if (!has(number)) {
        file_.report_damage("an entry refers to context " + std::to_string(number) +
                            ", which is not in it");
    }
}

const std::string& ContextFile::text(std::size_t number) const {
    check(number);
    return texts_[number - 1];
}

RecordNumber ContextFile::append(std::string_view text) {
    // Tested before anything is written, so a refused record changes neither the file nor the
    // list.
    if (count() >= most_contexts) {
        throw LimitReached("Limit reached: a file set holds at most 2184 context records.");
    }
    const std::string record = record_of(text);
    file_.append(bytes_of(record));
    // Takes the text back out of the record, so that memory holds what a reload would give, cut at
    // 30 characters if need be.
    texts_.push_back(text_of(record));
    return static_cast<RecordNumber>(count());
}

void ContextFile::append_copy_of(ContextFile& other) {
    for (std::size_t number = 1; number <= other.count(); ++number) {
        // Copies the raw record rather than its text, which would lose any bytes behind the first
        // NUL.
        file_.append(bytes_of(read_record(other.file_, number)));
        texts_.push_back(other.text(number));
    }
}

void ContextFile::replace(std::size_t number, std::string_view text) {
    check(number);
    const std::string record = record_of(text);
    file_.overwrite(offset_of(number), bytes_of(record));
    texts_[number - 1] = text_of(record);
}

void ContextFile::cut_back(Offset end) {
    file_.cut_back(end);
    // The end must fall on a record boundary: 90 bytes past the header leaves three texts.
    texts_.resize((end - SetFile::header_size) / record_size);
}

}  // namespace faunarc
