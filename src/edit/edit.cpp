/*
 * Runs the editing program from its arguments to the closing of the file set. The settings and the
 * code file make up the workbench, and the file set is then opened for update. One choice from the
 * menu leads to reviewing or searching, and when that returns the program ends without showing the
 * menu again.
 */
#include "edit/edit.h"

#include "console/banner.h"
#include "console/keys.h"
#include "console/video.h"
#include "edit/review.h"
#include "fileset/code_file.h"

namespace faunarc::edit {
namespace {

constexpr Banner banner{.title = "FAUNARC: EDIT DATA", .box = {1, 6, 5, 50}, .text_column = 8};

constexpr Label menu_items[] = {
    {8, 12, Style::bright, "Press the number of the desired function."},
    {10, 8, Style::key, "1"},
    {10, 9, Style::bright, " Review file beginning at a specified record number."},
    {12, 8, Style::key, "2"},
    {12, 9, Style::bright, " Search for a record containing specific data."},
    {14, 8, Style::key, "ESC"},
    {14, 12, Style::bright, "Main Menu"},
};

// Row 1 keeps these names during the whole run, because the later screens clear from row 2 or 3
// downwards.
void show_file_name(const SetChoice& set) {
    fresh_screen();
    put_text_at(1, 1, "Faunal file in use: " + set.name);
    if (set.is_subfile()) {
        put_text_at(1, 40, "Subfile: " + set.designator);
    }
}

void edit_menu(Workbench& bench, FileSet& set) {
    draw_box({6, 6, 16, 63}, Style::bright);
    put_labels(menu_items);
    // Esc matches neither branch below and so simply returns.
    const Key key = choose_key({key_for('1'), key_for('2'), Key::escape});
    if (key == key_for('1')) {
        review_records(bench, set);
    } else if (key == key_for('2')) {
        search_records(bench, set);
    }
}

void run_editing(Workbench& bench) {
    FileSet set(set_names(bench.paths, bench.set), Access::update);
    set.watch_other_data_files(other_data_files(bench.paths, bench.set));
    show_file_name(bench.set);
    edit_menu(bench, set);
    fresh_screen();
    // Reached only when nothing was thrown on the way.
    set.close();  // Each change has already been committed by itself.
}

}  // namespace

void edit_main(Arguments arguments) {
    const Settings settings = read_settings(arguments, "cdsait");
    show_banner(banner);
    // The code file is loaded before the file set is opened, so a failure here leaves the set
    // untouched.
    Workbench bench{settings, load_code_file(settings.set.name, settings.paths)};
    run_editing(bench);
}

}  // namespace faunarc::edit
