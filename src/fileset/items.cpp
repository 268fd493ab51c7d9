/*
 * Stores what an entry carries beyond its codes: counted items in files of their kinds, and a
 * ten-byte auxiliary record that refers to them. To read, record_of turns an entry's auxiliary
 * number into four references, and each goes to the read function of its kind. To write, the items
 * are appended first, because the record needs the references that this returns. References count
 * from 1, so that 0 can mean no item.
 */
#include "fileset/items.h"

#include <array>
#include <bit>
#include <utility>

#include "console/errors.h"

namespace faunarc {
namespace {

constexpr Offset record_size = 10;
constexpr Offset most_records = 6553;

// The auxiliary record keeps two bytes for a reference to butchery or dental aging and three for
// one to measurements or a comment, so an item must begin where its reference still fits.
constexpr Offset largest_short_reference = 0xFFFF;
constexpr Offset largest_long_reference = 0xFFFFFF;

CodeNumber code_at(Bytes bytes, std::size_t offset) {
    return static_cast<CodeNumber>(load_number<1>(bytes, offset));
}

/// The three items that are a count followed by elements differ only in this.
template <typename Element>
struct ListLayout {
    std::string_view kind;
    std::size_t most_elements;
    Offset largest_reference;
    // Must equal the bytes that pack writes and unpack takes, since read_list steps through the
    // elements by it.
    std::size_t element_size;
    Element (*unpack)(Bytes);
    void (*pack)(const Element&, std::vector<std::byte>&);
};

constexpr ListLayout<Measurement> measurement_layout{
    .kind = "measurement",
    .most_elements = most_measurements,
    .largest_reference = largest_long_reference,
    .element_size = 5,
    .unpack =
        [](Bytes bytes) {
            return Measurement{code_at(bytes, 0), std::bit_cast<float>(load_number<4>(bytes, 1))};
        },
    .pack =
        [](const Measurement& measurement, std::vector<std::byte>& bytes) {
            append_number<1>(bytes, measurement.code);
            append_number<4>(bytes, std::bit_cast<std::uint32_t>(measurement.stored));
        },
};

constexpr ListLayout<ButcherySet> butchery_layout{
    .kind = "butchery",
    .most_elements = most_butchery_sets,
    .largest_reference = largest_short_reference,
    .element_size = 3,
    .unpack =
        [](Bytes bytes) {
            return ButcherySet{code_at(bytes, 0), code_at(bytes, 1), code_at(bytes, 2)};
        },
    .pack =
        [](const ButcherySet& set, std::vector<std::byte>& bytes) {
            append_number<1>(bytes, set.type);
            append_number<1>(bytes, set.location);
            append_number<1>(bytes, set.direction);
        },
};

constexpr ListLayout<DentalAging> dental_aging_layout{
    .kind = "dental aging",
    .most_elements = most_dental_agings,
    .largest_reference = largest_short_reference,
    .element_size = 3,
    .unpack =
        [](Bytes bytes) {
            // A tooth takes two bytes, so the aging code is at offset 2.
            return DentalAging{static_cast<CodeNumber>(load_number<2>(bytes)), code_at(bytes, 2)};
        },
    .pack =
        [](const DentalAging& aging, std::vector<std::byte>& bytes) {
            append_number<2>(bytes, aging.tooth);
            append_number<1>(bytes, aging.aging_code);
        },
};

template <std::size_t Width>
std::size_t read_count(SetFile& file, Offset offset) {
    std::array<std::byte, Width> bytes{};
    file.read(offset, bytes);
    return load_number<Width>(bytes);
}

// The count is checked before the elements are read, so that too high a count is reported as
// damage. An item of three butchery sets is the count byte 3 and then 9 bytes.
template <typename Element>
std::vector<Element> read_list(SetFile& file, ItemReference reference,
                               const ListLayout<Element>& layout) {
    if (reference == 0) {
        return {};
    }
    const Offset start = reference - 1;
    const std::size_t count = read_count<1>(file, start);
    if (count > layout.most_elements) {
        file.report_damage("an item has more elements than it may");
    }
    std::vector<std::byte> bytes(count * layout.element_size);
    file.read(start + 1, bytes);

    std::vector<Element> elements;
    for (Bytes rest = bytes; !rest.empty(); rest = rest.subspan(layout.element_size)) {
        elements.push_back(layout.unpack(rest));
    }
    return elements;
}

// The limit is on where an item begins, so the last one may run past it: reference 65535 is an
// item at offset 65534. The check comes before the append, so a full file is left as it was.
ItemReference append_item(SetFile& file, Bytes item, std::string_view kind,
                          Offset largest_reference) {
    const Offset reference = file.end() + 1;
    if (reference > largest_reference) {
        throw LimitReached("Limit reached: the " + std::string(kind) + " file is full at " +
                           std::to_string(largest_reference) + " bytes.");
    }
    file.append(item);
    return static_cast<ItemReference>(reference);
}

template <typename Element>
ItemReference append_list(SetFile& file, const std::vector<Element>& elements,
                          const ListLayout<Element>& layout) {
    // An empty list takes no room in the file, and its reference 0 reads back as an empty list.
    if (elements.empty()) {
        return 0;
    }
    std::vector<std::byte> item;
    append_number<1>(item, elements.size());
    for (const Element& element : elements) {
        layout.pack(element, item);
    }
    return append_item(file, item, layout.kind, layout.largest_reference);
}

}  // namespace

AuxiliaryFile::AuxiliaryFile(std::string name, Access access)
    : file_(std::move(name), access, record_size) {}

AuxiliaryRecord AuxiliaryFile::record_of(const FaunalEntry& entry) {
    if (entry.auxiliary_number == 0) {
        return {};
    }
    std::array<std::byte, record_size> bytes{};
    // Record 3 begins 20 bytes after the header. A number past the last record makes the read
    // report damage.
    file_.read(SetFile::header_size + record_size * (entry.auxiliary_number - 1), bytes);
    return {.dental_aging = load_number<2>(bytes, 0),
            .butchery = load_number<2>(bytes, 2),
            .measurements = load_number<3>(bytes, 4),
            .comment = load_number<3>(bytes, 7)};
}

RecordNumber AuxiliaryFile::append(const AuxiliaryRecord& record) {
    // The number follows from the file's length: with 20 bytes after the header, the next record
    // is 3. This needs an end that lies between records.
    const Offset number = (file_.end() - SetFile::header_size) / record_size + 1;
    if (number > most_records) {
        throw LimitReached("Limit reached: a file set holds at most 6553 auxiliary records.");
    }
    std::array<std::byte, record_size> bytes{};
    // The widths and offsets must stay those that record_of reads.
    store_number<2>(bytes, 0, record.dental_aging);
    store_number<2>(bytes, 2, record.butchery);
    store_number<3>(bytes, 4, record.measurements);
    store_number<3>(bytes, 7, record.comment);
    file_.append(bytes);
    return static_cast<RecordNumber>(number);
}

// Deletion is tested first, so a deleted entry's record is not read and damage in it does not
// show. An entry without auxiliary data gets an empty record and so gives false. The next two work
// alike.
bool has_measurements(const FaunalEntry& entry, AuxiliaryFile& auxiliary) {
    return !entry.deleted() && auxiliary.record_of(entry).measurements != 0;
}

bool has_butchery(const FaunalEntry& entry, AuxiliaryFile& auxiliary) {
    return !entry.deleted() && auxiliary.record_of(entry).butchery != 0;
}

bool has_dental_aging(const FaunalEntry& entry, AuxiliaryFile& auxiliary) {
    return !entry.deleted() && auxiliary.record_of(entry).dental_aging != 0;
}

std::optional<std::string> read_comment(SetFile& file, ItemReference reference) {
    if (reference == 0) {
        return std::nullopt;
    }
    const Offset start = reference - 1;
    // Two bytes cannot give more than the longest comment, so only the read has to check the
    // length, against the end of the file.
    std::string text(read_count<2>(file, start), '\0');
    file.read(start + 2, std::as_writable_bytes(std::span(text)));
    return text;
}

std::vector<Measurement> read_measurements(SetFile& file, ItemReference reference) {
    return read_list(file, reference, measurement_layout);
}

std::vector<ButcherySet> read_butchery(SetFile& file, ItemReference reference) {
    return read_list(file, reference, butchery_layout);
}

std::vector<DentalAging> read_dental_aging(SetFile& file, ItemReference reference) {
    return read_list(file, reference, dental_aging_layout);
}

ItemReference append_comment(SetFile& file, const std::optional<std::string>& comment) {
    // Only an absent comment gives 0. An empty text is written as a length of zero and reads back
    // as an empty text, not as nothing.
    if (!comment) {
        return 0;
    }
    // Must come before the length is written, as two bytes cannot hold 65536.
    check_comment_length(*comment);
    std::vector<std::byte> item;
    append_number<2>(item, comment->size());
    append_bytes(item, bytes_of(*comment));
    return append_item(file, item, "comment", largest_long_reference);
}

ItemReference append_measurements(SetFile& file, const std::vector<Measurement>& measurements) {
    return append_list(file, measurements, measurement_layout);
}

ItemReference append_butchery(SetFile& file, const std::vector<ButcherySet>& sets) {
    return append_list(file, sets, butchery_layout);
}

ItemReference append_dental_aging(SetFile& file, const std::vector<DentalAging>& agings) {
    return append_list(file, agings, dental_aging_layout);
}

void check_comment_length(std::string_view comment) {
    if (comment.size() > longest_comment) {
        throw LimitReached("Limit reached: a comment holds at most 65535 bytes.");
    }
}

}  // namespace faunarc
