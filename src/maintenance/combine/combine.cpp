/*
 * Copies entries from one file set after another into a single output set, which is either created
 * or extended. The output's name is asked first and its set stays open for the whole run; each
 * input is then chosen, opened, copied and closed before the next is asked for. An input must
 * share no file with the output, which is checked both for the set and for an alternative context
 * file. The headers are written at the end, and only if at least one input was added, so leaving
 * early through UserQuit does not reach that step.
 */
#include "maintenance/combine/combine.h"

#include <algorithm>

#include "console/errors.h"
#include "console/files.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/waiting.h"
#include "maintenance/copier.h"
#include "maintenance/input_set.h"

namespace faunarc::combine {
namespace {

constexpr Banner banner{"FAUNARC: COMBINE FILES", Style::bright_title};

constexpr Label output_name_labels[] = {
    {8, 17, Style::normal, "Enter the name of your output data file."},
    {9, 17, Style::normal, "  Format: [drv]: file name, no spaces."},
    {10, 17, Style::bright, "  Be careful not to use the same name and drive"},
    {11, 17, Style::bright, " as any of your input files!"},
    {12, 17, Style::normal, include_the_path.text},
    {13, 17, Style::normal, extensions_appended.text},
};

constexpr Label input_name_labels[] = {
    {8, 17, Style::normal, "Enter the name of the "},
    {8, 39, Style::red, "INPUT"},
    {8, 44, Style::normal, " file to be added."},
    {9, 17, Style::normal, "  Format [drv]: file name, no spaces."},
    extensions_appended,
    {11, 17, Style::normal, "  To end entry, press "},
    {11, 39, Style::key, "RETURN"},
    {11, 45, Style::normal, " only."},
};

bool ask_to_append(Offset data_file_size) {
    // The box starts on row 16, right under the prompt for the output name, whose last row is 15,
    // so the name stays in view beside the question.
    draw_box({16, 15, 24, 65}, Style::normal);
    put_labels({
        {18, 17, Style::bright, "This file is open, and contains"},
        {18, 49, Style::bright, format_long(entries_within(data_file_size))},
        {18, 56, Style::bright, " records."},
        {20, 20, Style::key, "A"},
        {20, 22, Style::bright, "Append to this file"},
        {21, 20, Style::key, "O"},
        {21, 22, Style::bright, "Overwrite this file"},
        {22, 30, Style::key, "ESC"},
        {22, 34, Style::bright, " Return to Main Menu"},
    });
    const Key key = choose_key({key_for('A'), key_for('O'), Key::escape});
    if (key == Key::escape) {
        // Thrown while the output has been neither opened nor created, so the files are left
        // alone.
        throw UserQuit();
    }
    return key == key_for('A');
}

// Any of the seven files may hold what the user would miss, not only the data file.
bool holds_anything(const SetNames& names) {
    return std::ranges::any_of(names.all(),
                               [](const std::string& name) { return file_size(name) != 0; });
}

// A set that is not whole is refused before the question, whichever answer would come.
FileSet open_combined_output(const SetNames& names) {
    require_whole_set(names, NewSet::allowed);
    // The question comes only when there is something to lose. The count it shows is taken from
    // the data file alone, so it may be 0 while another file of the set is what holds something.
    if (!holds_anything(names) || !ask_to_append(file_size(names.data))) {
        return FileSet::create(names);
    }
    // Appending opens the set as it is and checks its references first, before new entries are
    // added behind the old ones.
    FileSet output(names, Access::update);
    output.check_references();
    return output;
}

void refuse_name() {
    refuse_filespec({12, 25}, "    BAD FILESPEC    ");
    delay(3);
}

/// Nothing when the user ends the list with RETURN. Esc leaves instead, and then nothing counts:
/// the output keeps what it held, as after any other early end.
std::optional<InputSet> open_input_to_add(const SetNames& output) {
    constexpr NamePrompt prompt{.labels = input_name_labels, .escape_leaves = true};
    for (bool refused = false;; refused = true) {
        SetChoice choice{refused ? ask_name_again(prompt) : ask_name(banner, prompt)};
        if (choice.name.empty()) {
            return std::nullopt;
        }
        choice.designator =
            ask_input_designator("If a file to added is a subfile, enter the ", 19, Style::key);
        // An input that shared a file with the output would be read while it is being added to.
        // The test comes before the InputSet is made, so a refused set is not opened.
        if (!shares_a_file(choice, output)) {
            cached_init();
            put_label({15, 16, Style::key, "             Loading Data File                   "});
            return InputSet(choice);
        }
        refuse_name();
    }
}

// The set as a whole has already been checked against the output, but a context file named
// separately has not. Only that one file needs the test here, and an empty name passes without it.
void choose_alternative_context(InputSet& input, const SetNames& output) {
    for (;;) {
        const std::string name = ask_alternative_context(
            banner, {9, 17, Style::normal, "  Format [drv]:file name, no spaces."},
            extensions_appended, 29);
        if (name.empty() || !output.includes(context_file_name(name))) {
            input.use_alternative_context(name);
            return;
        }
        refuse_name();
    }
}

void show_status(const SetChoice& input, std::string_view output_name) {
    show_banner(banner);
    draw_box({6, 16, 15, 65}, Style::normal);
    put_labels({{8, 18, Style::normal, "Data File:"}, {8, 35, Style::key, input.name}});
    if (input.is_subfile()) {
        put_labels({{9, 32, Style::normal, "Subfile "}, {9, 40, Style::key, input.designator}});
    }
    if (input.has_alternative_context()) {
        put_labels({{10, 32, Style::normal, "Context File "},
                    {10, 45, Style::key, input.alternative_context}});
    }
    put_labels({
        {12, 18, Style::normal, "Output file:"},
        {12, 35, Style::key, output_name},
        {14, 32, Style::key, "Writing Data File"},
    });
}

// Entries are read in file order and decoded with the input's own tables of data before the copier
// adds them to the output. Those for which decode gives nothing are passed over.
void add_live_entries(FileSet& input, FileSet& output) {
    Copier copier(input, output);
    for (EntryReader reader(input.data); !reader.at_end();) {
        // Taken in a statement of its own, before read moves on to the next entry. As two
        // arguments of one call, the number and the read could be evaluated in either order.
        const EntryNumber number = reader.next_number();
        if (const std::optional<DecodedEntry> decoded = input.decode(number, reader.read())) {
            copier.copy(*decoded);
        }
    }
    // Done after each input, so the entries of one set are handed on before the user is asked
    // about the next.
    output.flush();
}

void run_combine() {
    const std::string output_name = ask_name_or_quit(
        banner,
        {.labels = output_name_labels, .last_row = 15, .field_row = 14, .role = FileRole::output});
    const SetNames output_names = set_names(output_name);
    // Settled before any input is asked for, since output_names is what each input is then
    // compared with.
    FileSet output = open_combined_output(output_names);
    output.data.file().set_label(output_name);

    bool added = false;
    // The input lives for one pass of the loop, so its files are closed before the next question,
    // and any number of sets can be added without holding them all open.
    while (std::optional<InputSet> input = open_input_to_add(output_names)) {
        choose_alternative_context(*input, output_names);
        show_status(input->choice, output_name);
        add_live_entries(input->files, output);
        added = true;
    }
    // With no input there is nothing to write: an overwritten output stays as it was, and a new
    // one is not made.
    if (added) {
        output.close_with_headers();
    }
}

}  // namespace

// The command line is not used: the names all come from the prompts.
void combine_main(Arguments /*arguments*/) {
    run_combine();
}

}  // namespace faunarc::combine
