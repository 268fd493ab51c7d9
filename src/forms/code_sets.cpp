/*
 * Lets the user enter lists of code sets, for butchery and for dental aging, through one shared
 * dialogue. A SetDialogue describes what to ask and where; enter_sets shows the sets so far, has
 * enter_set fill in the next one field by field, and appends it only when it is complete. The two
 * public functions choose the dialogue, start from the sets already held and give back the changed
 * list.
 */
#include "forms/code_sets.h"

#include "console/video.h"
#include "forms/code_field.h"
#include "forms/form.h"

namespace faunarc {
namespace {

constexpr Label key_help[] = {
    {8, 1, Style::bright, "  Press "},
    {8, 10, Style::key, "Del"},
    {8, 13, Style::bright, " to redo last entry.  Press "},
    {8, 41, Style::key, "ESC"},
    {8, 44, Style::bright, " to end entries."},
};

constexpr int first_listed_row = 17;

/// One of the codes of a set: where it is asked for, kept, and listed once the set is complete.
template <typename Set>
struct SetMember {
    std::string_view label;
    CodeField field;
    // Says which part of a set this field fills, so that the same templates can read and write it
    // for either kind of set.
    CodeNumber Set::*code;
    int listed_column;
};

// The description of one kind of dialogue: its fields in the order of asking, and the number of
// sets at which it stops.
template <typename Set>
struct SetDialogue {
    std::string_view instruction;
    std::vector<SetMember<Set>> members;
    std::size_t most_sets;
    // What each new set starts from; it can carry values that are not asked for.
    Set blank = {};
};

template <typename Set>
void show_sets(const SetDialogue<Set>& dialogue, const std::vector<Set>& sets) {
    clear_from_row(10);
    for (const auto& [label, field, code, column] : dialogue.members) {
        put_label({field.row, 1, Style::normal, label});
        // Starts again for each member, so that the codes of one set share a row. The first set is
        // on row 17 and an eighth would be on row 24.
        int row = first_listed_row;
        for (const Set& set : sets) {
            put_label({row++, column, Style::normal, field.table.description(set.*code)});
        }
    }
}

/// Gives RETURN when the set is complete, else the Esc or Delete that dropped it.
template <typename Set>
Key enter_set(const SetDialogue<Set>& dialogue, const Options& options, Set& set) {
    Key key = Key::enter;
    std::vector<FormStep> steps;
    for (const SetMember<Set>& member : dialogue.members) {
        // The steps keep references to the key, the set and the dialogue's members, so they may
        // run only while enter_set does.
        steps.emplace_back([&] {
            key = enter_code(member.field, options, {Key::escape, Key::del}, set.*member.code);
            if (key == Key::up) {
                return Move::back;
            }
            return key == Key::enter ? Move::on : Move::leave;
        });
    }
    fill_in(steps);
    return key;
}

template <typename Set>
void enter_sets(const SetDialogue<Set>& dialogue, const Options& options, std::vector<Set>& sets) {
    clear_row(2);
    clear_from_row(7);
    put_label({7, 1, Style::bright, dialogue.instruction});
    put_labels(key_help);
    // Ends with Esc or once the list is full. Esc drops a set that is only partly filled in, but
    // keeps the complete ones.
    for (Key key = Key::enter; key != Key::escape && sets.size() < dialogue.most_sets;) {
        show_sets(dialogue, sets);
        Set set = dialogue.blank;
        key = enter_set(dialogue, options, set);
        if (key == Key::enter) {
            sets.push_back(set);
        } else if (key == Key::del && !sets.empty()) {
            // Delete goes back by a whole set: pressed in the middle of the third, it drops what
            // was entered there and the second set too, and leaves one.
            sets.pop_back();
        }
    }
}

SetMember<DentalAging> aging_code_member(const CodeTables& codes) {
    return {"Aging Code:", {codes.aging_code, 12}, &DentalAging::aging_code, 30};
}

// The dialogue refers to the code tables, in its fields and in the check, so they must outlive it.
// The class of the jaw is copied into the check.
SetDialogue<DentalAging> jaw_dialogue(const CodeTables& codes, DentalClass jaw) {
    // Turns down a typed anatomy code whose dental class the jaw does not hold, so that only its
    // own teeth are taken.
    const auto fits = [&codes, jaw](CodeNumber tooth) {
        return jaw.holds(codes.dental_class(tooth));
    };
    return {"Up to 8 sets of dental aging codes may be entered.",
            {{"Tooth:", {codes[Field::anatomy], 10, fits}, &DentalAging::tooth, 5},
             aging_code_member(codes)},
            most_dental_agings};
}

// The entry's anatomy is the tooth itself, so the blank set already has it and only the aging code
// is asked for, once.
SetDialogue<DentalAging> tooth_dialogue(const CodeTables& codes, CodeNumber tooth) {
    return {"Enter dental aging code.", {aging_code_member(codes)}, 1, {.tooth = tooth}};
}

}  // namespace

std::vector<ButcherySet> enter_butchery(const Workbench& bench, std::vector<ButcherySet> sets,
                                        int first_row_to_clear) {
    const CodeTables& codes = bench.codes;
    const SetDialogue<ButcherySet> dialogue{
        "Up to 8 sets of butchery codes may be entered.",
        {{"Type:", {codes.butchery_type, 10}, &ButcherySet::type, 5},
         {"Location:", {codes.butchery_location, 12}, &ButcherySet::location, 20},
         {"Direction:", {codes.butchery_direction, 14}, &ButcherySet::direction, 35}},
        most_butchery_sets};
    // Works on the copy that was passed in; the caller's list changes only when it takes the
    // result.
    enter_sets(dialogue, bench.options, sets);
    if (sets.size() == most_butchery_sets) {
        show_maximum_reached("Maximum of 8 Butchery Codes Reached");
    }
    clear_from_row(first_row_to_clear);
    return sets;
}

std::vector<DentalAging> enter_dental_aging(const Workbench& bench, CodeNumber anatomy,
                                            std::vector<DentalAging> agings,
                                            int first_row_to_clear) {
    const DentalClass dental_class = bench.codes.dental_class(anatomy);
    if (dental_class.is_jaw()) {
        enter_sets(jaw_dialogue(bench.codes, dental_class), bench.options, agings);
    } else if (dental_class.is_tooth()) {
        enter_sets(tooth_dialogue(bench.codes, anatomy), bench.options, agings);
        if (!agings.empty()) {
            // A held aging may come from an entry of another anatomy and still name that tooth.
            agings.front().tooth = anatomy;
        }
    } else {
        clear_from_row(7);
        put_label({12, 1, Style::normal, "This is an improper anatomy for dental aging."});
        // Gives up any agings that were held, and returns before the screen is cleared so that the
        // message stays in view.
        return {};
    }
    if (agings.size() == most_dental_agings) {
        show_maximum_reached("Maximum of 8 Dental Aging Codes Reached");
    }
    clear_from_row(first_row_to_clear);
    return agings;
}

}  // namespace faunarc
