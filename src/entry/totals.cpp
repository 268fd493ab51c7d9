/*
 * Totals an indexed file by its leading keys, in two passes over a work file. compute_totals reads
 * the entries and lets OpenTotals write a record whenever a group ends; print_totals then reads
 * the records from the end and prints a line for each. The index must keep equal keys together,
 * which choose_index checks for as many levels as are totalled.
 */
#include "entry/totals.h"

#include <algorithm>
#include <array>
#include <utility>

#include "console/errors.h"
#include "console/files.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/video.h"
#include "entry/screens.h"
#include "forms/entry_printout.h"

// A total is known only after its group, but printed before it. So the index is walked backwards,
// each total goes to a work file as its group ends, and that file is printed backwards.

namespace faunarc::entry {
namespace {

// Four numbers of 2 bytes and a sum of 4 make 12. Reading steps back by this size, so the records
// must all have it.
constexpr Offset record_size = 12;

constexpr PerField<std::string_view> field_names{
    {"Species", "Anatomy", "Side", "Part", "Fragment", "Prox. Aging", "Dist. Aging", "Condition"}};

/// The count of one group. A level that is a pair of fields has one for each half.
struct Total {
    // Counted from 0 for the outermost key; it sets the indent and the rule or blank line before
    // the total.
    int level = 0;
    // Left at species for a key without a field, such as the context; the key has to be looked at
    // first.
    Field field = Field::species;
    SortKey key = SortKey::context;
    std::uint16_t value = 0;  ///< The code number, or the context number.
    Count sum = 0;
};

void write_total_record(const Total& total, Stream& work) {
    // The record has only 4 bytes for the sum, so a larger one ends the job instead of being cut
    // short.
    if (!std::in_range<std::int32_t>(total.sum)) {
        throw LimitReached("Limit reached: a total cannot be more than 2147483647.");
    }
    std::array<std::byte, record_size> bytes{};
    store_number<2>(bytes, 0, total.level);
    store_number<2>(bytes, 2, number_of(total.field));
    store_number<2>(bytes, 4, static_cast<int>(total.key));
    store_number<2>(bytes, 6, total.value);
    store_number<4>(bytes, 8, total.sum);
    work.write(bytes);
}

Total read_total_record(Stream& work, Offset position) {
    std::array<std::byte, record_size> bytes{};
    work.seek(position);
    work.read_exactly(bytes);
    return {.level = static_cast<int>(load_number<2>(bytes, 0)),
            .field = all_fields.at(load_number<2>(bytes, 2)),
            .key = static_cast<SortKey>(load_number<2>(bytes, 4)),
            .value = static_cast<std::uint16_t>(load_number<2>(bytes, 6)),
            .sum = static_cast<std::int32_t>(load_number<4>(bytes, 8))};
}

/// The groups that the walk is inside of, the outermost first.
class OpenTotals {
public:
    OpenTotals(std::span<const SortKey> keys, Stream& work) : work_(work) {
        for (int level = 0; level < std::ssize(keys); ++level) {
            const SortKey key = keys[level];
            totals_.push_back({level, field_of(key).value_or(Field::species), key});
            // A paired key gets two totals on the same level, one for each half, each with its own
            // value.
            if (const std::optional<Field> second_half = second_field_of(key)) {
                totals_.push_back({level, *second_half, key});
            }
        }
    }

    void add(const DecodedEntry& decoded) {
        // Groups that end must be written first, while the totals still hold the old values and
        // sums. Only then does the entry put in its own values and add its multiplier.
        close_changed_totals(decoded);
        for (Total& total : totals_) {
            total.value = total.key == SortKey::context ? decoded.entry.context_number
                                                        : decoded.entry.codes[total.field];
            total.sum += decoded.entry.multiplier;
        }
        context_ = decoded.context;
    }

    // The last groups of the walk have no further entry to end them, so they are closed here.
    void close_all() { close_from(totals_.begin()); }

private:
    void close_changed_totals(const DecodedEntry& decoded) {
        // Finds the outermost total whose value changed; that one and all inside it end. If none
        // changed, the search gives the end and nothing is closed. Contexts are compared by text,
        // not by number.
        close_from(std::ranges::find_if(totals_, [&](const Total& total) {
            return total.key == SortKey::context ? decoded.context != context_
                                                 : decoded.entry.codes[total.field] != total.value;
        }));
    }

    void close_from(std::vector<Total>::iterator outermost) {
        // Writes from the innermost outwards: with three totals and a change in the second, the
        // third goes first, then the second, and the first stays open. Read backwards, outer
        // totals come before inner ones. While there is no context no entry has been added, so no
        // empty totals are written.
        for (auto total = totals_.end(); context_ && total != outermost;) {
            write_total_record(*--total, work_);
            total->sum = 0;
        }
    }

    Stream& work_;
    std::vector<Total> totals_;
    std::optional<std::string_view> context_;  // Of the entry before; none until there is one.
};

void compute_totals(FileSet& set, const Index& index, int levels, Stream& work) {
    OpenTotals totals(std::span(index.hierarchy).first(levels), work);
    for (auto slot = index.slots.rbegin(); slot != index.slots.rend() && !pause_or_escape();
         ++slot) {
        if (const std::optional<DecodedEntry> decoded = set.read_entry(*slot)) {
            totals.add(*decoded);
        }
    }
    totals.close_all();
}

std::string label_of(const Total& total, const Workbench& bench, const ContextFile& contexts) {
    if (total.key == SortKey::context) {
        return "Total Context: " + contexts.text(total.value);
    }
    std::string text = printed_text(bench, total.field, total.value);
    // A code without text still needs something after the colon: words when descriptions are
    // printed, a blank when codes are.
    if (text.empty()) {
        text = bench.options.is_on(Option::print_descriptions) ? "Not Recorded" : " ";
    }
    return " Total " + std::string(field_names[total.field]) + ": " + text;
}

void print_total(const Total& total, std::string_view label, Printout& out) {
    if (total.level == 0) {
        out_puts('\n' + repeated('-', 80) + '\n', out);
    } else if (total.level == 1) {
        out_putc('\n', out);
    }
    const std::ptrdiff_t indent = std::ptrdiff_t{2} * total.level;
    // Taking the indent off twice moves the sums left by two columns a level. At level 2 the
    // indent is 4 and the width 66, so a label of 20 characters gets 46 dots and the sum follows
    // column 70.
    const std::ptrdiff_t width = (total.key == SortKey::context ? 75 : 74) - 2 * indent;
    print_repeated(' ', indent, out);
    out_puts(label, out);
    print_repeated('.', width - std::ssize(label), out);
    out_puts(format_long(total.sum) + '\n', out);
}

void print_totals(Stream& work, const Workbench& bench, const ContextFile& contexts,
                  Printout& out) {
    const ScopedScrollWindow window(6, 23);
    set_cursor(6, 1);
    // With three records in 36 bytes, the reads are at 24, 12 and 0. Esc stops the printing
    // between two totals.
    for (Offset end = work.size(); end > 0 && !pause_or_escape(); end -= record_size) {
        const Total total = read_total_record(work, end - record_size);
        print_total(total, label_of(total, bench, contexts), out);
    }
}

// The work file is gone once the totals are printed, and whatever ends the job on the way.
void total_in_work_file(const Workbench& bench, FileSet& set, const Index& index, Printout& out) {
    WorkFile work(bench.paths.file(Directory::work, "TMP~~~~~.F~~"));
    // The first pass has to be complete before any total is printed, since the record written last
    // is printed first.
    compute_totals(set, index, bench.options.levels_to_total(), work.stream());
    show_file_names(bench.set);
    print_totals(work.stream(), bench, set.contexts, out);
}

}  // namespace

bool total_indexed_file(const Workbench& bench, Printout& out) {
    FileSet set = open_for_listing(bench);
    // The number of levels is passed so that an index out of order in those keys is refused; it
    // would give one group several totals.
    const std::optional<ChosenIndex> index =
        choose_index(bench.paths, set, bench.options.levels_to_total());
    if (!index) {
        return false;
    }
    total_in_work_file(bench, set, *index, out);
    return true;
}

}  // namespace faunarc::entry
