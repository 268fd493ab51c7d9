/*
 * Shows the program options and switches them by number key until RETURN is pressed. The table of
 * switches drives both the display and the switching: show_options picks a text by each option's
 * state, and switch_option finds the option by its key. Changes go straight into the caller's
 * Options, so they hold even when saving fails. F1 saves a copy on the way, and RETURN saves the
 * configuration file.
 */
#include "entry/options_screen.h"

#include <algorithm>
#include <array>

#include "console/errors.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/video.h"
#include "entry/screens.h"
#include "forms/form.h"

namespace faunarc::entry {
namespace {

constexpr Label frame[] = {
    {2, 27, Style::bright, "PROGRAM OPTIONS IN EFFECT"},
    {7, 10, Style::normal, "Press the number of desired options to switch them on or off."},
    {8, 10, Style::normal, "Press "},
    {8, 16, Style::key, "RETURN"},
    {8, 22, Style::normal, " when finished.  Press "},
    {8, 45, Style::key, "F1"},
    {8, 47, Style::normal, " to file options."},
    {10, 1, Style::bright_red, "Data Entry Options:"},
    {15, 1, Style::bright_red, "Printout Options"},
    {22, 1, Style::bright_red, "Summary Options"},
};

// Ties a key to its option, its screen row and the two texts that tell its state.
struct Switch {
    char key;
    Option option;
    int row;
    std::string_view when_on;
    std::string_view when_off;
};

// Keys 1 to 8 stand here. Key 9 sets a number instead of a switch, so show_options and
// switch_option treat it apart.
constexpr Switch switches[] = {
    {'1', Option::case_sensitive_codes, 12, "Upper and lower case codes are distinguished.",
     "Upper and lower case codes are not distinguished."},
    {'2', Option::running_record, 13, "Running record sent to printer during data entry.",
     "No printed record kept during data entry."},
    {'3', Option::no_comments, 16, "Do not print comments.", "Print all comments."},
    {'4', Option::no_measurements, 17, "Do not print measurements.", "Print all measurements."},
    {'5', Option::no_butchery, 18, "Do not print butchery.", "Print all butchery."},
    {'6', Option::no_dental_aging, 19, "Do not print dental aging data.",
     "Print all dental aging data."},
    {'7', Option::print_descriptions, 20, "Print descriptions as output.",
     "Print codes as output."},
    {'8', Option::print_record_number, 21, "Print record number.", "Do not print record number."},
};

void show_option(int row, char key, std::string_view text) {
    // The braces make a string of three characters, the key and two blanks, to which the text is
    // added.
    show_answer({row, 2}, Style::normal, std::string{key, ' ', ' '}.append(text));
}

void show_options(const Options& options) {
    for (const Switch& item : switches) {
        show_option(item.row, item.key, options.is_on(item.option) ? item.when_on : item.when_off);
    }
    show_option(
        23, '9',
        "Print totals of first " + format_int(options.levels_to_total()) + " sorted categories.");
}

std::int16_t word_for(bool on) {
    return on ? 1 : 0;
}

void switch_option(Options& options, char key) {
    if (key == '9') {
        // The remainder keeps the stored word below 7: a count of 3 stores 3, while a count of 7
        // wraps round to 0.
        options[Option::total_levels] = static_cast<std::int16_t>(options.levels_to_total() % 7);
    }
    const Switch* const item = std::ranges::find(switches, key, &Switch::key);
    // A key that is not in the table leaves the switches as they are.
    if (item != std::end(switches)) {
        // A word that is neither 0 nor 1 becomes 0, except this one, which becomes 1.
        std::int16_t& word = options[item->option];
        // A stored 5 becomes 0 for most options but 1 for the descriptions; 0 and 1 simply change
        // places.
        word = word_for(item->option == Option::print_descriptions ? word != 1 : word == 0);
    }
    constexpr std::array each_kind = {Option::no_comments, Option::no_measurements,
                                      Option::no_butchery, Option::no_dental_aging};
    // This word is derived: it is on only while all four kinds of auxiliary data are switched off,
    // and the listings then skip that data altogether. It is worked out anew after every key, so
    // it cannot fall out of step with keys 3 to 6.
    options[Option::no_auxiliary_print] =
        word_for(std::ranges::all_of(each_kind, [&](Option kind) { return options.is_on(kind); }));
}

void save_or_warn(const Options& options, std::string_view file_name,
                  OpenMode mode = OpenMode::replace) {
    try {
        // Only a FatalError turns into a warning. The options in memory are untouched by it.
        save_options(options, file_name, mode);
    } catch (const FatalError& failure) {
        show_warning(std::string(failure.what()) +
                     ": options not saved, but in force for this run.");
    }
}

}  // namespace

void options_screen(Options& options) {
    show_banner(banner);
    put_labels(frame);
    // Key::other only gets the loop started. Esc does not end it; RETURN does, after one last pass
    // through switch_option, so the derived word is current when the options are saved.
    for (Key key = Key::other; key != Key::enter;) {
        show_options(options);
        key = get_menu_key();
        clear_row(25);
        if (key == Key::f1) {
            // A copy for other tools, which the program keeps for itself.
            save_or_warn(options, "KVCONFIG.CF~", OpenMode::replace_own);
        }
        switch_option(options, character_of(key));
    }
    save_or_warn(options, config_file_name);
}

}  // namespace faunarc::entry
