#include "support/bones.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <sstream>
#include <stdexcept>

namespace faunarc::test {

const std::string code_file = R"(\
BOS\Cattle
OVIS\Sheep
SUS\Pig
CERV\Red deer
DAMA\Deer, fallow
| Anatomy
\
HUM\Humerus\0\0
FEM\Femur\1\0
MAND\Mandible\2\1
MAX\Maxilla\2\2
LM1\Lower molar\2\3
UM1\Upper molar\2\4
INC\Incisor\2\5
| Side
\
L\Left
R\Right
| Part
\
P\Proximal end
D\Distal end
| Fragment
\
1\A quarter
2\Half
| Proximal Aging
\
PF\Fused above
PU\Unfused above
| Distal Aging
\
DF\Fused below
DU\Unfused below
| Measurements 0
GL
BD
BT
SD
DD
BP
| Measurements 1
BP
GL
DC
| Measurements 2
L
B
|
|
|
| Condition
\
B\Burnt
G\Gnawed
| Type
CUT\Cut
CHOP\Chop
| Location
PE\Proximal
SH\Shaft
DE\Distal
| Direction
TR\Transverse
OB\Oblique
LO\Lengthwise
| Aging Code
W0\Unworn\0
W1\Worn\12
W2\Worn flat\200
|
)";

const std::array<std::vector<std::string>, 8> field_codes = {{
    {"-", "BOS", "OVIS", "SUS", "CERV", "DAMA"},
    {"-", "HUM", "FEM", "MAND", "MAX", "LM1", "UM1", "INC"},
    {"-", "L", "R"},
    {"-", "P", "D"},
    {"-", "1", "2"},
    {"-", "PF", "PU"},
    {"-", "DF", "DU"},
    {"-", "B", "G"},
}};

namespace {

constexpr int species_capacity = 1199;
constexpr int anatomy_capacity = 511;

std::array<std::vector<std::string>, 8> fill_codes() {
    std::array<std::vector<std::string>, 8> codes = field_codes;
    while (codes[0].size() < species_capacity) {
        codes[0].push_back("S" + std::to_string(codes[0].size()));
    }
    while (codes[1].size() < anatomy_capacity) {
        codes[1].push_back("A" + std::to_string(codes[1].size()));
    }
    return codes;
}

std::string fill_code_file() {
    std::string species, anatomies;
    for (std::size_t code = field_codes[0].size(); code < species_capacity; ++code) {
        species += "S" + std::to_string(code) + "\\Taxon\n";
    }
    for (std::size_t code = field_codes[1].size(); code < anatomy_capacity; ++code) {
        anatomies += "A" + std::to_string(code) + "\\Element\\0\\0\n";
    }
    std::string file = code_file;
    file.insert(file.find("| Side"), anatomies);
    return file.insert(file.find("| Anatomy"), species);
}

std::string add_longest_codes() {
    // Each field's table ends where the next section begins; Condition's before Type.
    constexpr std::array<std::string_view, 8> next_sections = {
        "| Anatomy",        "| Side",         "| Part",           "| Fragment",
        "| Proximal Aging", "| Distal Aging", "| Measurements 0", "| Type"};
    std::string file = code_file;
    for (std::size_t field = 0; field < next_sections.size(); ++field) {
        const std::string tail = field == 1 ? "\\0\\0\n" : "\n";
        std::string codes;
        for (const std::string& code : longest_codes) {
            codes += code + "\\Long" + tail;
        }
        file.insert(file.find("\n" + std::string(next_sections[field]) + "\n") + 1, codes);
    }
    return file;
}

}  // namespace

const std::string full_code_file = fill_code_file();
const std::array<std::vector<std::string>, 8> full_field_codes = fill_codes();

const std::array<std::string, 3> longest_codes = {"LONGCODE_A", "LONGCODE_B", "LONGCODE_C"};
const std::string longest_code_file = add_longest_codes();

namespace {

/// The valid bytes of a file, behind a header of zeros. Reading outside them throws.
class ValidBytes {
public:
    ValidBytes(const Folder& folder, const std::string& name)
        : bytes_(folder.contains(name) ? folder.at(name) : "") {
        const int end = bytes_.size() < 4 ? 0 : number_at(0, 4);
        if (end != 0 && (end < 4 || end > std::ssize(bytes_))) {
            throw std::out_of_range("header");
        }
        bytes_.resize(std::max(end, 4));
    }

    int size() const { return static_cast<int>(bytes_.size()); }

    std::string text_at(int offset, int length) const {
        if (offset < 0 || offset + length > size()) {
            throw std::out_of_range("reference");
        }
        return bytes_.substr(offset, length);
    }

    int number_at(int offset, int width) const {
        std::uint32_t value = 0;
        const std::string bytes = text_at(offset, width);
        for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
            value = value << 8 | static_cast<unsigned char>(*byte);
        }
        return static_cast<int>(value);
    }

    /// Where each element of the list that a reference leads to begins.
    std::vector<int> elements(int reference, int element_size) const {
        std::vector<int> offsets(reference == 0 ? 0 : number_at(reference - 1, 1));
        for (int element = 0; element < std::ssize(offsets); ++element) {
            offsets[element] = reference + element * element_size;
        }
        return offsets;
    }

private:
    std::string bytes_;
};

struct OpenSet {
    OpenSet(const Folder& folder, const SetName& set)
        : data(folder, set.name + ".F~" + set.designator),
          contexts(folder, set.contexts + ".CT~"),
          auxiliary(folder, set.name + ".AU~"),
          comments(folder, set.name + ".CM~"),
          measurements(folder, set.name + ".MS~"),
          butchery(folder, set.name + ".BT~"),
          dental_aging(folder, set.name + ".AG~") {}

    Bone bone_at(int offset) const {
        const auto byte = [&](int place) { return data.number_at(offset + place, 1); };
        const auto word = [&](int place) { return data.number_at(offset + place, 2); };
        Bone bone{contexts.text_at(4 + 30 * (word(0) - 1), 30).c_str(),
                  {word(2), word(4), byte(6), byte(7) / 16, byte(7) % 16, byte(8) / 16,
                   byte(8) % 16, byte(9)},
                  static_cast<std::int16_t>(word(10))};
        if (word(12) != 0) {
            read_items(4 + 10 * (word(12) - 1), bone);
        }
        return bone;
    }

    // Nobody follows the references of a deleted entry, so they may lead anywhere.
    Bone bone_or_blank_at(int offset) const {
        try {
            return bone_at(offset);
        } catch (const std::out_of_range&) {
            if (data.number_at(offset + 10, 2) != 0) {
                throw;
            }
            return {.multiplier = 0};
        }
    }

    void read_items(int record, Bone& bone) const {
        for (const int at : dental_aging.elements(auxiliary.number_at(record, 2), 3)) {
            bone.dental_aging.emplace_back(dental_aging.number_at(at, 2),
                                           dental_aging.number_at(at + 2, 1));
        }
        for (const int at : butchery.elements(auxiliary.number_at(record + 2, 2), 3)) {
            bone.butchery.push_back({butchery.number_at(at, 1), butchery.number_at(at + 1, 1),
                                     butchery.number_at(at + 2, 1)});
        }
        for (const int at : measurements.elements(auxiliary.number_at(record + 4, 3), 5)) {
            bone.measurements.emplace_back(
                measurements.number_at(at, 1),
                std::bit_cast<float>(measurements.number_at(at + 1, 4)) / 4);
        }
        if (const int reference = auxiliary.number_at(record + 7, 3); reference != 0) {
            bone.comment = comments.text_at(reference + 1, comments.number_at(reference - 1, 2));
        }
    }

    ValidBytes data, contexts, auxiliary, comments, measurements, butchery, dental_aging;
};

/// The bodies of the five files that hold items, as they grow.
struct ItemFiles {
    static long append(std::string& file, const std::string& item) {
        const long reference = std::ssize(file) + 5;
        file += item;
        return reference;
    }

    static long append_list(std::string& file, const auto& elements, auto bytes_of) {
        std::string item = number(std::ssize(elements), 1);
        for (const auto& element : elements) {
            item += bytes_of(element);
        }
        return elements.empty() ? 0 : append(file, item);
    }

    long add(const Bone& bone) {
        const auto tooth = [](auto pair) { return number(pair.first, 2) + number(pair.second, 1); };
        const auto mark = [](auto set) { return number(set[0] | set[1] << 8 | set[2] << 16, 3); };
        const auto value = [](auto pair) {
            return number(pair.first, 1) + number(std::bit_cast<int>(pair.second * 4), 4);
        };
        const std::string text = bone.comment.value_or("");
        auxiliary += number(append_list(dental_aging, bone.dental_aging, tooth), 2);
        auxiliary += number(append_list(butchery, bone.butchery, mark), 2);
        auxiliary += number(append_list(measurements, bone.measurements, value), 3);
        auxiliary +=
            number(bone.comment ? append(comments, number(std::ssize(text), 2) + text) : 0, 3);
        return std::ssize(auxiliary) / 10;
    }

    std::string auxiliary, comments, measurements, butchery, dental_aging;
};

}  // namespace

Bone Bone::noted(std::string text) && {
    comment = std::move(text);
    return *this;
}

Bone Bone::measured(Measurements values) && {
    measurements = std::move(values);
    return *this;
}

Bone Bone::butchered(Butchery sets) && {
    butchery = std::move(sets);
    return *this;
}

Bone Bone::aged(DentalAging teeth) && {
    dental_aging = std::move(teeth);
    return *this;
}

bool Bone::has_items() const {
    return comment || !measurements.empty() || !butchery.empty() || !dental_aging.empty();
}

std::ostream& operator<<(std::ostream& out, const Bone& bone) {
    out << '\n' << bone.context << ':';
    for (const int code : bone.codes) {
        out << ' ' << code;
    }
    out << " x" << bone.multiplier << (bone.comment ? " \"" + *bone.comment + '"' : "");
    for (const auto& [code, value] : bone.measurements) {
        out << " m" << code << '=' << value;
    }
    for (const auto& [type, location, direction] : bone.butchery) {
        out << " b" << type << '/' << location << '/' << direction;
    }
    for (const auto& [tooth, aging] : bone.dental_aging) {
        out << " d" << tooth << '/' << aging;
    }
    return out;
}

Bone bone(std::string context, const std::string& codes, int multiplier) {
    Bone result{std::move(context), {}, multiplier};
    std::istringstream words(codes);
    std::size_t field = 0;
    for (std::string word; words >> word; ++field) {
        const std::vector<std::string>& known = field_codes.at(field);
        result.codes[field] = static_cast<int>(std::ranges::find(known, word) - known.begin());
        if (result.codes[field] == std::ssize(known)) {
            throw std::invalid_argument("no such code: " + word);
        }
    }
    return result;
}

Bones small_assemblage() {
    return {
        bone("PIT", "BOS HUM L P 1 PF DU B", 2)
            .noted("Very large.\n")
            .measured({{0, 12.5F}, {1, 40}})
            .butchered({{0, 1, 2}}),
        bone("PIT", "OVIS MAND R").aged({{lm1, 1}, {inc, 0}}),
        bone("DITCH", "SUS FEM L", 0),
        bone("DITCH", "BOS HUM R D 2 - DF", 3),
        bone("000000007", "BOS FEM L - - PU - G").measured({{1, 300}}),
    };
}

Bones random_bones(std::mt19937& random, int count) {
    const auto below = [&](std::size_t limit) { return static_cast<int>(random() % limit); };
    const std::vector<std::string> contexts = {
        "000000007", "000000012", "000000100",       "7A",
        "Room 5",    "ROOM 6",    "\x8E\x99 cellar", "a context of thirty characters"};
    Bones bones;
    for (std::string context = contexts[0]; std::ssize(bones) < count;) {
        context = below(4) == 0 ? contexts[below(contexts.size())] : context;
        Bone& next = bones.emplace_back(Bone{context, {}, below(8) == 0 ? 0 : 1 + below(9)});
        const bool plain = below(3) == 0;
        for (std::size_t field = 0; field < (plain ? 1 : next.codes.size()); ++field) {
            next.codes[field] = below(field_codes[field].size());
        }
        if (below(8) == 0) {
            next.comment = "Note " + std::to_string(bones.size());
        }
        if (below(8) == 0) {
            next.measurements = {{0, static_cast<float>(below(900)) / 7}, {1, 2.5F}};
        }
        if (below(8) == 0) {
            next.butchery = {{below(2), below(3), below(3)}, {1, 2, 0}};
        }
        if (below(8) == 0) {
            next.dental_aging = {{lm1 + below(3), below(3)}};
        }
    }
    return bones;
}

Bones live(Bones bones) {
    std::erase_if(bones, [](const Bone& bone) { return bone.multiplier == 0; });
    return bones;
}

long specimens(const Bones& bones) {
    long sum = 0;
    for (const Bone& bone : bones) {
        sum += bone.multiplier;
    }
    return sum;
}

std::string number(long long value, int width) {
    std::string bytes;
    for (; width > 0; --width, value >>= 8) {
        bytes += static_cast<char>(value & 0xFF);
    }
    return bytes;
}

std::string hex(const std::string& pairs) {
    std::string bytes;
    std::istringstream digits(pairs);
    for (int value = 0; digits >> std::hex >> value;) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

std::string with_header(const std::string& body) {
    return number(std::ssize(body) + 4, 4) + body;
}

std::string context_file(const std::vector<std::string>& texts) {
    std::string body;
    for (const std::string& text : texts) {
        body += text + std::string(30 - text.size(), '\0');
    }
    return with_header(body);
}

std::string index_file(const std::array<int, 7>& keys, const std::vector<int>& slots) {
    std::string bytes;
    for (const int key : keys) {
        bytes += number(key, 2);
    }
    for (const int slot : slots) {
        bytes += number(slot, 4);
    }
    return bytes;
}

Folder set_files(const std::string& name, const Bones& bones) {
    std::string data;
    std::vector<std::string> contexts;
    ItemFiles items;
    for (const Bone& bone : bones) {
        if (contexts.empty() || contexts.back() != bone.context) {
            contexts.push_back(bone.context);
        }
        const auto& codes = bone.codes;
        data += number(std::ssize(contexts), 2) + number(codes[0], 2) + number(codes[1], 2) +
                number(codes[2], 1) + number(codes[3] * 16 + codes[4], 1) +
                number(codes[5] * 16 + codes[6], 1) + number(codes[7], 1) +
                number(bone.multiplier, 2) + number(bone.has_items() ? items.add(bone) : 0, 2);
    }
    return {
        {name + ".F~~", with_header(data)},
        {name + ".CT~", context_file(contexts)},
        {name + ".AU~", with_header(items.auxiliary)},
        {name + ".CM~", with_header(items.comments)},
        {name + ".MS~", with_header(items.measurements)},
        {name + ".BT~", with_header(items.butchery)},
        {name + ".AG~", with_header(items.dental_aging)},
    };
}

namespace {

// Eight bytes at a time, each read with its low byte first, the last filled up with zeros.
std::string checksum(const std::string& bytes) {
    std::uint64_t sum = 0xCBF29CE484222325;
    for (std::size_t start = 0; start < bytes.size(); start += 8) {
        std::uint64_t word = 0;
        for (std::size_t place = 0; place < 8; ++place) {
            const std::size_t at = start + place;
            const auto byte = static_cast<unsigned char>(at < bytes.size() ? bytes[at] : '\0');
            word |= std::uint64_t{byte} << (8 * place);
        }
        sum = (sum ^ word) * 0x9E3779B97F4A7C15;
        sum ^= sum >> 32;
    }
    return number(static_cast<long long>(sum), 8);
}

}  // namespace

std::string replacement_record(const std::string& name, const Folder& files) {
    std::string record = "NEWSET01";
    for (const std::string extension : {"F~~", "CT~", "AU~", "CM~", "MS~", "BT~", "AG~"}) {
        const std::string& bytes = files.at(name + "." + extension);
        record += number(std::ssize(bytes), 8) + checksum(bytes);
    }
    return record + checksum(record);
}

Folder set_mid_replacement(const std::string& name, const std::optional<Bones>& old,
                           const Bones& bones, int in_place) {
    Folder files = old ? set_files(name, *old) : Folder();
    Folder fresh = set_files(name, bones);
    fresh[name + ".F~~"].replace(0, 4, "****");
    files[name + ".F~~"] = fresh[name + ".F~~"];
    files[name + ".RP~"] = replacement_record(name, fresh);
    for (const std::string kind : {"CM~", "MS~", "BT~", "AG~", "AU~", "CT~"}) {
        const std::string companion = name + "." + kind;
        files[in_place-- > 0 ? companion : companion + "$"] = fresh[companion];
    }
    return files;
}

SetName::SetName(const char* its_name, char its_designator, std::string its_contexts)
    : name(its_name),
      designator(its_designator),
      contexts(its_contexts.empty() ? name : std::move(its_contexts)) {}

std::optional<Bones> read_set(const Folder& folder, const SetName& set) {
    try {
        const OpenSet files(folder, set);
        Bones bones;
        for (int offset = 4; offset < files.data.size(); offset += 14) {
            bones.push_back(files.bone_or_blank_at(offset));
        }
        return bones;
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

}  // namespace faunarc::test
