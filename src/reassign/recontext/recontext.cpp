/*
 * Gives a set new contexts in a copy of its context file, or saves typed criteria for later use,
 * as a menu decides. Both ways of reassigning, from a criteria file and from the keyboard, first
 * copy the original as a whole, then apply the criteria one by one to the copy, and finish the
 * copy last. The original stays open throughout, as matching is done on its contexts.
 */
#include "reassign/recontext/recontext.h"

#include "console/files.h"
#include "console/prompts.h"
#include "console/video.h"
#include "console/waiting.h"
#include "fileset/command_line.h"
#include "fileset/file_set.h"
#include "reassign/recontext/criterion_dialogue.h"
#include "reassign/screens.h"

namespace faunarc::recontext {
namespace {

constexpr Banner banner{"FAUNARC: CONTEXT REASSIGNMENT", Style::bright_title};

constexpr Label original_name_labels[] = {
    {8, 17, Style::normal, "Enter "},
    {8, 23, Style::red, "original context file"},
    {8, 44, Style::normal, " below."},
    include_the_path,
    extensions_appended,
};

constexpr Label new_name_labels[] = {
    {8, 17, Style::normal, "Enter "},
    {8, 23, Style::red, "new context file"},
    {8, 39, Style::normal, " below."},
    include_the_path,
    extensions_appended,
    {14, 17, Style::bright, "Do not use the same name as your original file."},
};

/// A set's context file and the copy that is being reassigned. The copy takes its name only when
/// it is finished; until then it reads as damaged, and an end in between leaves the old file.
struct Reassigned {
    // Both files must keep the same record numbers, because a match at a number in the original
    // rewrites that number in the copy.
    void apply(const Criterion& criterion) {
        apply_context_criterion(criterion, original.contexts, copy);
    }

    // To be called once, after the last criterion, since it closes the copy.
    void finish() {
        copy.file().close_with_header();
        fresh_screen();
        original.report_if_cut_short();
    }

    FileSet original;
    ContextFile copy;
};

// The name as typed is kept for the heading on the screen and for comparison with the new name.
struct NamedSet {
    std::string typed_name;
    FileSet set;
};

struct NamedContexts {
    std::string typed_name;
    ContextFile contexts;
};

// The copy is made for the set's entries, whose context numbers it keeps: a set that any other
// program would refuse is refused here too, before anything is written.
NamedSet open_original_set(const PathTable& paths) {
    const std::string name = ask_name_or_quit(banner, {original_name_labels, 15});
    return {name, FileSet(set_names(paths, {name, "~"}), Access::salvage)};
}

NamedContexts open_new_contexts(const PathTable& paths, NamedSet& original) {
    const std::string original_file =
        context_file_name(paths.file(Directory::data, original.typed_name));
    for (;;) {
        const std::string name = ask_name_or_quit(
            banner, {.labels = new_name_labels, .last_row = 15, .role = FileRole::output});
        const std::string name_with_path = paths.file(Directory::alternative_context, name);
        const std::string file = context_file_name(name_with_path);
        // A set's own context file is not an alternative one, whichever set it belongs to.
        const bool is_a_sets_own = file_exists(set_names(name_with_path).data);
        // The two names are looked up in different directories, so the same name could stand for
        // two files; it is refused nonetheless. Comparing the files catches different names that
        // lead to the original.
        if (name != original.typed_name && !same_file(file, original_file) && !is_a_sets_own) {
            original.set.claim_salvage_output(file);
            return {name, ContextFile(SetFile::replacing(file))};
        }
        refuse_filespec({12, 25}, "    BAD FILESPEC             ");
    }
}

Reassigned copy_context_file(const PathTable& paths) {
    NamedSet original = open_original_set(paths);
    NamedContexts copy = open_new_contexts(paths, original);
    fresh_screen();
    console_puts("Original context file:  " + original.typed_name);
    console_puts("  New context file:  " + copy.typed_name);
    copy.contexts.append_copy_of(original.set.contexts);
    return {std::move(original.set), std::move(copy.contexts)};
}

void create_criteria_file(const PathTable& paths) {
    Stream file = open_or_exit(ask_criteria_file(banner, paths, FileRole::output).file_name,
                               OpenMode::replace);
    // Each criterion is written as soon as it is complete, so Esc loses only the one being typed.
    enter_context_criteria([&](const Criterion& typed) { write_context_criterion(typed, file); });
    file.sync();
    file.close();
    fresh_screen();
}

void reassign_from_criteria_file(const PathTable& paths) {
    const CriteriaFile file = ask_criteria_file(banner, paths, FileRole::input);
    // Read before the context files are asked for: a line that is refused ends the program before
    // a copy is begun.
    const std::vector<Criterion> criteria = read_context_criteria(file.file_name);
    Reassigned contexts = copy_context_file(paths);
    put_labels({
        {12, 10, Style::normal, "Creating alternative context file"},
        {13, 12, Style::normal, "using criterion file "},
        {13, 33, Style::red, file.typed_name},
    });
    // Where two criteria cover the same record, the later one wins: with A to B and then A to C, A
    // becomes C.
    for (const Criterion& criterion : criteria) {
        attend();
        contexts.apply(criterion);
    }
    contexts.finish();
}

// The copy is made first, because each criterion is applied as it is typed. Esc and an empty new
// context both lead to finish, which keeps the criteria completed before.
void reassign_from_keyboard(const PathTable& paths) {
    Reassigned contexts = copy_context_file(paths);
    enter_context_criteria([&](const Criterion& typed) { contexts.apply(typed); });
    contexts.finish();
}

}  // namespace

void recontext_main(Arguments arguments) {
    const PathTable paths = CommandLine(arguments).override_paths(read_path_config(), "dax");
    switch (reassign_menu(banner, Style::normal, "context")) {
    case Reassignment::save_criteria:
        create_criteria_file(paths);
        break;
    case Reassignment::from_file:
        reassign_from_criteria_file(paths);
        break;
    case Reassignment::from_keyboard:
        reassign_from_keyboard(paths);
        break;
    }
}

}  // namespace faunarc::recontext
