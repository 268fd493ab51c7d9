#include "entry/entry.h"

#include "console/keys.h"
#include "console/prompts.h"
#include "console/video.h"
#include "entry/data_entry.h"
#include "entry/options_screen.h"
#include "entry/retrieval.h"
#include "entry/screens.h"
#include "entry/totals.h"
#include "fileset/code_file.h"

namespace faunarc::entry {
namespace {

// clang-format off
constexpr Label menu_items[] = {
    {8, 16, Style::bright, "Press the letter of the desired function."},
    {10, 19, Style::key, "F"},   {10, 20, Style::bright, " File Data"},
    {12, 19, Style::key, "R"},   {12, 20, Style::bright, " Retrieve Raw Data"},
    {14, 19, Style::key, "I"},   {14, 20, Style::bright, " Retrieve an Indexed Data File"},
    {16, 19, Style::key, "T"},   {16, 20, Style::bright, " Total an Indexed Data File"},
    {18, 23, Style::key, "O"},   {18, 24, Style::bright, " Options: Set desired program options"},
    {20, 19, Style::key, "ESC"}, {20, 22, Style::bright, " Return to Main Menu"},
};
// clang-format on

constexpr Label listing_name_labels[] = {
    {7, 17, Style::normal, "The program output will be placed into a file."},
    {8, 17, Style::normal, "Please enter your output text file name."},
    include_the_path,
    extensions_appended,
};

Printout open_output_file(const PathTable& paths) {
    const std::string name =
        ask_name_or_quit(banner, {.labels = listing_name_labels, .role = FileRole::output});
    return Printout::to_file(paths.file(Directory::output, name + ".PRN"));
}

Printout choose_output_device(const PathTable& paths) {
    clear_from_row(6);
    draw_box({14, 15, 22, 65}, Style::bright);
    switch (ask_output_device(30)) {
    case OutputDevice::printer:
        return Printout::to_printer();
    case OutputDevice::file:
        return open_output_file(paths);
    default:
        return Printout::to_screen();
    }
}

// A listing that is turned down before its first line leaves the file that it was to replace as it
// was: only a listing that was made closes its output, which then takes that file's place. It does
// so before the wait for Esc, which asks nothing more: whatever ends the run there keeps the file.
void print(bool (*listing)(const Workbench&, Printout&), const Workbench& bench) {
    Printout out = choose_output_device(bench.paths);
    if (listing(bench, out)) {
        out.close();
        wait_for_escape();
    }
}

Key ask_function() {
    show_banner(banner);
    draw_box({7, 15, 22, 65}, Style::bright);
    put_labels(menu_items);
    return get_menu_key();
}

void main_menu(Workbench& bench) {
    for (Key key = ask_function(); key != Key::escape; key = ask_function()) {
        switch (letter_of(key)) {
        case 'F':
            file_data(bench);
            break;
        case 'R':
            print(retrieve_raw_data, bench);
            break;
        case 'I':
            print(retrieve_indexed_file, bench);
            break;
        case 'T':
            print(total_indexed_file, bench);
            break;
        case 'O':
            options_screen(bench.options);
            break;
        default:
            break;
        }
    }
}

}  // namespace

void entry_main(Arguments arguments) {
    const Settings settings = read_settings(arguments, "cdsaitx");
    show_banner(banner);
    Workbench bench{settings, load_code_file(settings.set.name, settings.paths)};
    main_menu(bench);
}

}  // namespace faunarc::entry
