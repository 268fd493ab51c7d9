// generate COUNT: writes the set BENCH of so many random entries into the current directory, coded
// with the code file there, and the same records as lines of text into BENCH.TXT for the peers.

#include <algorithm>
#include <random>

#include "console/errors.h"
#include "console/format.h"
#include "console/program.h"
#include "console/text.h"
#include "fileset/code_file.h"
#include "fileset/file_set.h"

namespace faunarc {
namespace {

constexpr unsigned context_count = 2000;
constexpr int measured_entries = 6000;

class RandomEntries {
public:
    explicit RandomEntries(const CodeTables& codes) : codes_(codes) {}

    /// As in a real assemblage, some codes are common and most entries are a single specimen.
    /// Unlike in one, the contexts come in no order, which is the harder case.
    FaunalEntry next() {
        FaunalEntry entry{.context_number = static_cast<RecordNumber>(1 + below(context_count))};
        for (const Field field : all_fields) {
            const std::size_t size = codes_[field].size();
            entry.codes[field] = static_cast<CodeNumber>(std::min(below(size), below(size)));
        }
        entry.multiplier = static_cast<std::int16_t>(below(5) == 0 ? 2 + below(20) : 1);
        return entry;
    }

private:
    std::size_t below(std::size_t limit) { return random_() % limit; }

    const CodeTables& codes_;
    std::mt19937 random_;
};

std::string line_of(const FaunalEntry& entry, const FileSet& set, const CodeTables& codes) {
    std::string line = set.contexts.text(entry.context_number);
    for (const Field field : all_fields) {
        line += '\t' + codes[field].code(entry.codes[field]);
    }
    return line + '\t' + format_int(entry.multiplier) + '\n';
}

void generate(Arguments arguments) {
    if (arguments.size() != 1) {
        throw FatalError("Usage: generate COUNT");
    }
    const int count = leading_integer(arguments.front());
    const CodeTables codes = load_code_file("BENCH", PathTable());
    FileSet set = FileSet::create(set_names("BENCH"));
    Stream text = open_or_exit("BENCH.TXT", OpenMode::create);

    for (unsigned context = 1; context <= context_count; ++context) {
        set.contexts.append(normalize_context(format_unsigned(context * 7919 % 10007)));
    }
    RandomEntries entries(codes);
    for (int number = 0; number < count; ++number) {
        FaunalEntry entry = entries.next();
        if (number % (count / measured_entries + 1) == 0) {
            entry.auxiliary_number = set.append_auxiliary_data(
                {.measurements = {Measurement::of(0, 41.5F), Measurement::of(1, 17.25F)}});
        }
        set.data.append(entry);
        text.write(line_of(entry, set, codes));
    }
    set.close_with_headers();
    text.close();
}

}  // namespace
}  // namespace faunarc

int main(int argc, char** argv) {
    return faunarc::run_program(faunarc::generate, argc, argv);
}
