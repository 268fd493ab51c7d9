#include "reassign/recontext/criterion.h"

#include "console/text.h"
#include "console/text_file.h"

namespace faunarc::recontext {
namespace {

// A criterion for each context record that a set can hold, each with its full count of ranges,
// every line of the longest with its CR LF.
constexpr std::size_t most_criterion_file_bytes =
    most_contexts * (2 + 2 * most_criterion_ranges) * (longest_context + 2);

std::string read_item(TextFile& file) {
    const std::optional<std::string_view> line = file.read_line();
    if (!line) {
        file.refuse("the file ends inside a criterion");
    }
    if (line->size() > longest_context) {
        file.refuse("a line holds at most 30 characters");
    }
    return std::string(*line);
}

Criterion read_context_criterion(TextFile& file) {
    Criterion criterion{read_item(file)};
    // Only digits: a file of another layout would otherwise pass as criteria without ranges.
    const std::string count_line = read_item(file);
    const int count = leading_integer(count_line);
    if (count_line.empty() || count_line.find_first_not_of("0123456789") != std::string::npos ||
        count > int{most_criterion_ranges}) {
        file.refuse("the line after a new context gives its number of ranges, from 0 to 50");
    }
    while (std::ssize(criterion.replaced) < count) {
        criterion.replaced.push_back({read_item(file), read_item(file)});
    }
    return criterion;
}

}  // namespace

void apply_context_criterion(const Criterion& criterion, const ContextFile& original,
                             ContextFile& copy) {
    for (std::size_t number = 1; number <= original.count(); ++number) {
        if (any_contains(criterion.replaced, comparable_context(original.text(number)))) {
            copy.replace(number, criterion.new_context);
        }
    }
}

void write_context_criterion(const Criterion& criterion, Stream& file) {
    write_text(criterion.new_context + '\n' + std::to_string(criterion.replaced.size()) + '\n',
               file);
    for (const ContextRange& range : criterion.replaced) {
        write_text(range.lower + '\n' + range.upper + '\n', file);
    }
    check_file_error(file);
}

std::vector<Criterion> read_context_criteria(const std::string& file_name) {
    std::vector<Criterion> criteria;
    for (TextFile file(file_name, most_criterion_file_bytes); !file.is_used_up();) {
        criteria.push_back(read_context_criterion(file));
    }
    return criteria;
}

}  // namespace faunarc::recontext
