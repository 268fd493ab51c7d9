/*
 * Offers three ways of reassigning and asks for the name of a criterion file. Both functions show
 * the caller's banner, and leaving the menu with Esc throws UserQuit instead of returning.
 */
#include "reassign/screens.h"

#include "console/errors.h"
#include "console/keys.h"
#include "console/prompts.h"

namespace faunarc {
namespace {

constexpr Label criteria_name_labels[] = {
    {8, 17, Style::normal, "Enter "},
    {8, 23, Style::red, "CRITERIA file"},
    {8, 36, Style::normal, " below."},
    include_the_path,
    extension_appended,
};

}  // namespace

Reassignment reassign_menu(const Banner& banner, Style box_style, const std::string& subject) {
    show_banner(banner);
    draw_box({6, 6, 17, 75}, box_style);
    put_labels({
        {8, 10, Style::bright, "Press the letter of the desired function."},
        {10, 10, Style::key, "1"},
        {10, 11, Style::bright,
         " Create a " + subject + " conversion criterion file for later use."},
        {12, 10, Style::key, "2"},
        {12, 11, Style::bright, " Use a " + subject + " criterion file to create"},
        {13, 14, Style::bright, "an alternate " + subject + " file."},
        {15, 10, Style::key, "3"},
        {15, 11, Style::bright, " Use criteria entered from the keyboard."},
    });
    const Key key = choose_key({key_for('1'), key_for('2'), key_for('3'), Key::escape});
    if (key == Key::escape) {
        throw UserQuit();
    }
    // The enumerators have the characters '1' to '3' as values, so key '2' becomes from_file. A
    // new choice has to be added to the enum, the labels and the key list together.
    return static_cast<Reassignment>(character_of(key));
}

CriteriaFile ask_criteria_file(const Banner& banner, const PathTable& paths, FileRole role) {
    const std::string name =
        ask_name_or_quit(banner, {.labels = criteria_name_labels, .last_row = 15, .role = role});
    // The name is kept as typed beside the path, so BONES gives the file BONES.CR~ in the output
    // directory.
    return {name, paths.file(Directory::output, name + ".CR~")};
}

}  // namespace faunarc
