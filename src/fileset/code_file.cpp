#include "fileset/code_file.h"

#include "console/files.h"
#include "console/text_file.h"

namespace faunarc {
namespace {

constexpr std::size_t longest_line = 79;

// A section may not hold more codes than the place of its numbers in the files can tell apart.
constexpr std::size_t most_species = 1199;
constexpr std::size_t most_anatomies = 511;
constexpr std::size_t most_nibble_codes = 16;
constexpr std::size_t most_measurement_codes = 51;
constexpr std::size_t most_byte_codes = 255;

// Every section full, each line of the longest with its CR LF, and each section's end line.
constexpr std::size_t most_code_file_bytes =
    (most_species + most_anatomies + 5 * most_nibble_codes + 3 * most_measurement_codes +
     5 * most_byte_codes + 18) *
    (longest_line + 2);

std::string own_code_file(const PathTable& paths, const std::string& set_name) {
    return paths.file(Directory::data, set_name + ".COD");
}

CodeTable read_code_section(TextFile& file, std::size_t most_codes) {
    CodeTable table;
    for (auto line = file.read_line(); line && !line->starts_with('|'); line = file.read_line()) {
        if (line->size() > longest_line) {
            file.refuse("a line holds at most 79 characters");
        }
        if (table.size() == most_codes) {
            file.refuse("this section holds at most " + std::to_string(most_codes) + " codes");
        }
        table.add_line(*line);
    }
    return table;
}

}  // namespace

CodeTables load_code_file(const std::string& set_name, const PathTable& paths) {
    // An own code file that cannot be read is an error: the master may number the codes otherwise.
    const std::string own = own_code_file(paths, set_name);
    TextFile file(file_exists(own) ? own : paths.file(Directory::code, "codefile.cod"),
                  most_code_file_bytes);

    CodeTables tables;
    tables.fields[Field::species] = read_code_section(file, most_species);
    tables.fields[Field::anatomy] = read_code_section(file, most_anatomies);
    for (const Field field :
         {Field::side, Field::part, Field::fragment, Field::proximal_aging, Field::distal_aging}) {
        tables.fields[field] = read_code_section(file, most_nibble_codes);
    }
    for (CodeTable& set : tables.measurement_sets) {
        set = read_code_section(file, most_measurement_codes);
    }
    tables.fields[Field::condition] = read_code_section(file, most_byte_codes);
    tables.butchery_type = read_code_section(file, most_byte_codes);
    tables.butchery_location = read_code_section(file, most_byte_codes);
    tables.butchery_direction = read_code_section(file, most_byte_codes);
    tables.aging_code = read_code_section(file, most_byte_codes);
    return tables;
}

void make_data_code_file(const PathTable& paths, const std::string& set_name) {
    const std::string own = own_code_file(paths, set_name);
    if (file_exists(own)) {
        return;
    }
    // The host may hold both spellings, and the copy must be of the one that was loaded.
    const std::string loaded = paths.file(Directory::code, "codefile.cod");
    copy_file(file_exists(loaded) ? loaded : paths.file(Directory::code, "CODEFILE.COD"), own);
}

}  // namespace faunarc
