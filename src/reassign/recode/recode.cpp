/*
 * Runs the recoding program. The settings and the set's code tables are read first, then a menu
 * decides whether criteria are typed or read, and whether they are saved to a file or applied at
 * once. Applying them copies the set's entries into a new subfile, with the codes changed on the
 * way.
 */
#include "reassign/recode/recode.h"

#include "console/video.h"
#include "fileset/code_file.h"
#include "reassign/recode/criteria_dialogue.h"
#include "reassign/recode/criteria_file.h"
#include "reassign/screens.h"
#include "selection/subfile.h"

namespace faunarc::recode {
namespace {

constexpr Banner banner{"FAUNARC -- CODE REASSIGNMENT", Style::bright_title};

constexpr CopyScreen copy_screen{{6, 18, 12, 49}, "CREATING ALTERNATE CODE FILE", Style::normal};

void create_alternate_code_file(const Settings& settings, const Criteria& criteria) {
    const NewSubfile subfile = ask_new_subfile(settings.paths, settings.set);
    // -3 is taken but not used: the entries keep the set's own contexts.
    const SetChoice own_contexts{settings.set.name, settings.set.designator};
    SubfileSource source = open_subfile_source(settings.paths, own_contexts, subfile.file_name);
    // The callback changes only the codes and answers true for every entry.
    copy_entries(source, subfile.file_name, copy_screen, [&](FaunalEntry& entry) {
        apply_criteria(criteria, entry.codes);
        return true;
    });
    announce_completion();
}

}  // namespace

void recode_main(Arguments arguments) {
    const Settings settings = read_subfile_settings(arguments);
    show_banner(banner);
    const CodeTables codes = load_code_file(settings.set.name, settings.paths);
    const auto ask_file_name = [&](FileRole role) {
        return ask_criteria_file(banner, settings.paths, role).file_name;
    };

    switch (reassign_menu(banner, Style::key, "code")) {
    case Reassignment::save_criteria: {
        const Criteria criteria = enter_criteria(codes, settings.options);
        // The file name is asked for only after the criteria have been typed.
        write_criteria_file(ask_file_name(FileRole::output), criteria, codes);
        fresh_screen();
        break;
    }
    case Reassignment::from_file: {
        // The whole file is read before a subfile is asked for, so a line that is refused ends the
        // program with no subfile begun.
        const Criteria criteria = read_criteria_file(ask_file_name(FileRole::input), codes);
        fresh_screen();
        create_alternate_code_file(settings, criteria);
        break;
    }
    case Reassignment::from_keyboard:
        create_alternate_code_file(settings, enter_criteria(codes, settings.options));
        break;
    }
}

}  // namespace faunarc::recode
