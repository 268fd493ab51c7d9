/*
 * Builds an index file from a data file and its contexts. After the memory check and the settings,
 * it opens the set, ranks the contexts, has the user name the index file and choose the keys, and
 * then sorts the entries straight into the index stream.
 */
#include "sorting/index/index.h"

#include "console/format.h"
#include "console/video.h"
#include "fileset/command_line.h"
#include "fileset/file_set.h"
#include "sorting/entry_sort.h"
#include "sorting/index/hierarchy_screen.h"

namespace faunarc::index {
namespace {

constexpr Banner banner{"FAUNARC: INDEX DATA FILE"};

void show_status_line(const SetChoice& set, std::string_view index_name) {
    fresh_screen();
    put_labels({
        {1, 1, Style::normal, "Data File = "},
        {1, 14, Style::bright, set.name},
        {1, 23, Style::bright, set.is_subfile() ? " (" + fit_left(set.designator, 1) + ")" : ""},
        {1, 30, Style::normal, "Context File ="},
        {1, 45, Style::bright, set.alternative_context},
        {1, 55, Style::normal, "Index File ="},
        {1, 68, Style::bright, index_name},
    });
}

void build_index(const PathTable& paths, const SetChoice& set) {
    const SetNames names = set_names(paths, set);
    DataFile data(names.data, Access::read);  // First, as in every opening of a set.
    ContextFile contexts(names.contexts, Access::read);
    // Has to precede the ranking, which reads its texts from contexts as it then stands.
    open_alternative_context(contexts, paths, set);
    const ContextRanks ranks(contexts, paths);

    NamedIndex index_file = open_index_file(banner, paths, OpenMode::replace);
    show_status_line(set, index_file.name);
    const Hierarchy hierarchy = choose_sort_keys();
    // The sort only borrows data, contexts and ranks through SortInput, so all three must live
    // until it returns.
    write_index(sort_merge_entries({data, contexts, &ranks}, hierarchy), index_file.stream);
    fresh_screen();
}

}  // namespace

void index_main(Arguments arguments) {
    // Comes before any sort: with no free block the batch capacity would be 0, and the number of
    // passes is found by dividing by it.
    require_sort_memory();
    const Settings settings = read_settings(arguments, "iadst");
    show_banner(banner);
    build_index(settings.paths, settings.set);
}

}  // namespace faunarc::index
