/*
 * Plays scripts of keys to the programs and checks that the key shown beside a text does what the
 * text says. all_answers builds the table of questions, and each row becomes one test. The test
 * first looks at the question, lets key_beside read the key's name off the screen, and has
 * script_key turn it into script notation. It then runs the program again from the same folder
 * with that key, and the row's Check judges the outcome and the files left behind.
 */
#include <algorithm>
#include <functional>

#include "support/sandbox.h"

namespace faunarc::test {
namespace {

/// Whether an answer had its effect, from the run and the folder as it was before.
using Check = std::function<testing::AssertionResult(const Outcome&, const Folder&)>;

/// One answer at one question of one program.
struct Answer {
    // Becomes the last part of the test's name through name_of, so it must be unique and hold only
    // letters, digits and underscores. The rows of all_answers fill these fields by position: a
    // field put in anywhere but at the end shifts the values of the rows.
    std::string name;
    std::string command;
    // The keys that lead from the program's start to the question; empty when the key under test
    // is the first one typed.
    std::string to_question;

    /// The text beside which the screen shows the key; or, when key is given, that key.
    std::string label;
    // The keys typed after the key under test, mostly to finish the work and leave the program.
    std::string after;
    // Asked after the run with the key and again after the run with its lower case, so it must
    // hold for both.
    Check happened;
    std::string key;

    /// A key that means nothing at the question, and is passed over; empty when every key means
    /// something there.
    std::string neither = "Q";

    /// A run that the question needs before it.
    std::string setup_command;
    // Played to setup_command, and ignored when that is empty.
    std::string setup_script;
};

// GoogleTest finds this by its name and prints the row's name in a failure, instead of the bytes
// of the struct.
void PrintTo(const Answer& answer, std::ostream* out) {
    *out << answer.name;
}

/// The key as the script writes it, from its name on the screen.
std::string script_key(const std::string& name) {
    // In a script a comma stands for Enter, whichever of its three names the screen uses.
    const std::map<std::string, std::string> named = {
        {"ESC", "{Esc}"},         {"F1", "{F1}"},       {"F2", "{F2}"},
        {"F3", "{F3}"},           {"F4", "{F4}"},       {"RETURN", ","},
        {"Return", ","},          {"Enter", ","},       {"Delete", "{Del}"},
        {"Insert", "{Ins}"},      {"UP ARROW", "{Up}"}, {"Up & Down Arrows", "{Down}"},
        {"Down Arrow", "{Down}"},
    };
    // A letter or digit is written in a script as it stands.
    if (name.size() == 1) {
        return name;
    }
    if (named.contains(name)) {
        return named.at(name);
    }
    // This marks the test as failed but does not stop it: the run goes on with no key at all.
    ADD_FAILURE() << "no key is named " << name;
    return "";
}

/// The name of the key that the screen shows just before a text on its row: a word, words in an
/// attribute that is not the text's, and a colon after them.
std::string key_beside(const Shot& shot, const std::string& text) {
    // The topmost row that holds the text decides, and in that row its first occurrence. Rows and
    // columns count from 1, while the string of characters counts from 0.
    for (int row = 1; row <= screen_rows; ++row) {
        std::string characters;
        for (int column = 1; column <= screen_columns; ++column) {
            characters += shot.cells.at(cell_number({row, column})).character;
        }
        const std::size_t found = characters.find(text);
        if (found == std::string::npos) {
            continue;
        }
        // An index from 0 is also the column before it counted from 1. In "9:CONTEXT" at the left
        // edge, CONTEXT is found at index 2, so last starts at column 2, the colon, and the step
        // below moves it to column 1, the 9.
        int last = static_cast<int>(found);  // the column just before the text, from 1
        while (last >= 1 && characters[last - 1] == ' ') {
            --last;
        }
        if (last >= 2 && characters[last - 1] == ':') {
            --last;  // "9:CONTEXT", "ESC: End data entry."
        }
        const int key_attribute = shot.attribute(row, last);
        // Only a key in an attribute of its own may have a name of several words. In a plain
        // sentence the words before the key would otherwise be taken as part of it.
        const bool apart = key_attribute != shot.attribute(row, static_cast<int>(found) + 1);
        int first = last;
        // Steps left over characters that are not blank, and over a single blank if the key stands
        // apart, the blank has its attribute and another character lies beyond. With UP ARROW in
        // columns 3 to 10, first goes from 10 to 6, crosses the blank in column 5 and stops at 3
        // if columns 1 and 2 are blank.
        while (first > 1 && (characters[first - 2] != ' ' ||
                             (apart && shot.attribute(row, first - 1) == key_attribute &&
                              first > 2 && characters[first - 3] != ' '))) {
            --first;
        }
        return characters.substr(first - 1, last - first + 1);
    }
    ADD_FAILURE() << "the screen does not show " << text << shot;
    return "";
}

/// A letter in lower case; any other key as it is.
std::string lower_case(std::string key) {
    // Names in braces such as {Esc} must keep their spelling for the script. The cast to unsigned
    // char is needed because tolower is undefined for negative values, which a plain char can
    // have.
    if (key.size() == 1) {
        key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
    }
    return key;
}

// The text is built whether or not the fact holds, so callers must be able to form it in both
// cases; it is printed only on failure.
testing::AssertionResult holds(bool fact, const std::string& what) {
    return testing::AssertionResult(fact) << what;
}

// Option words are two bytes each, low byte first, and word 0 begins at offset 141. Word 4 is
// therefore at 149 and 150, and the bytes 2 and 0 there give 2. Without the casts a byte from 0x80
// up would count as negative. A file too short makes at() throw.
int option_word(int word) {
    const std::string config = read_file("CONFIG.CF~");
    return static_cast<unsigned char>(config.at(141 + 2 * word)) +
           256 * static_cast<unsigned char>(config.at(142 + 2 * word));
}

// Like the other checks, this returns a function that holds copies of its arguments, because it is
// called long after the table was built. The file is read only at that call, and exists comes
// first so that a missing file fails the check instead of being read.
Check option_is(int word, int value) {
    return [=](const Outcome& /*outcome*/, const Folder& /*before*/) {
        return holds(exists("CONFIG.CF~") && option_word(word) == value,
                     "option word " + std::to_string(word));
    };
}

Check file_holds(const std::string& name, const std::string& text) {
    return [=](const Outcome& /*outcome*/, const Folder& /*before*/) {
        return exists(name) ? contains(read_file(name), text)
                            : testing::AssertionFailure() << "there is no " << name;
    };
}

// Counts specimens and not entries: the rows that delete an entry expect the count to fall by that
// entry's multiplier. Only the pointer to the set's name is kept, so it must outlive the check, as
// a string literal does.
Check entries_are(const char* set, long count) {
    return [=](const Outcome& /*outcome*/, const Folder& /*before*/) {
        const std::optional<Bones> bones = read_set(set);
        return holds(bones && specimens(*bones) == count,
                     std::string(set) + " holds " + testing::PrintToString(bones));
    };
}

/// The first or the last entry of SITE.
Check entry_is(bool last, const Bone& expected) {
    // The test for an empty set must come before front and back, which are undefined on an empty
    // container.
    return [=](const Outcome& /*outcome*/, const Folder& /*before*/) {
        const std::optional<Bones> bones = read_set("SITE");
        return holds(
            bones && !bones->empty() && (last ? bones->back() : bones->front()) == expected,
            "SITE holds " + testing::PrintToString(bones));
    };
}

Check last_entry_is(const Bone& expected) {
    return entry_is(true, expected);
}

/// The file holds the first text, and the second further on.
Check file_lists(const std::string& name, const std::string& first, const std::string& second) {
    // The order is the point: RAW.PRN must have PIT before 000000007, and SORTED.PRN the other way
    // round, which tells a raw listing from an indexed one. A missing file counts as empty text
    // and fails.
    return [=](const Outcome& /*outcome*/, const Folder& /*before*/) {
        const std::string text = exists(name) ? read_file(name) : "";
        const std::size_t at = text.find(first);
        return holds(at != std::string::npos && text.find(second, at) != std::string::npos,
                     name + " does not list " + first + " before " + second + ":\n" + text);
    };
}

// The file must exist, or a run that wrote nothing would pass.
Check file_lacks(const std::string& name, const std::string& text) {
    return [=](const Outcome& /*outcome*/, const Folder& /*before*/) {
        return holds(exists(name) && read_file(name).find(text) == std::string::npos,
                     name + " holds " + text);
    };
}

/// The index file begins with these key numbers.
Check sorted_by(const std::string& name, const std::vector<int>& keys) {
    // Only the beginning is compared, so {6, 1} leaves open which keys follow. The numbers are
    // signed: -4 is another key than 4.
    return [=](const Outcome& /*outcome*/, const Folder& /*before*/) {
        std::string header;
        for (const int key : keys) {
            header += number(key, 2);
        }
        return holds(exists(name) && read_file(name).starts_with(header),
                     name + " begins otherwise");
    };
}

// If the first check fails, its message is returned and the second is not asked.
Check both(const Check& one, const Check& other) {
    return [=](const Outcome& outcome, const Folder& before) {
        const testing::AssertionResult first = one(outcome, before);
        return first ? other(outcome, before) : first;
    };
}

// It is enough that one of the shots in looks shows the text, or that the run paused at it.
Check showed(const std::string& text) {
    return [=](const Outcome& outcome, const Folder& /*before*/) {
        return holds(std::ranges::any_of(outcome.looks,
                                         [&](const Shot& shot) { return shot.shows(text); }) ||
                         outcome.paused_at(text),
                     "never showed " + text);
    };
}

// Compares the whole folder with the one before the run, so a file added, removed or rewritten
// anywhere in it is enough to fail.
Check nothing_changed() {
    return [](const Outcome& /*outcome*/, const Folder& before) {
        return holds(read_folder() == before, "the folder has changed");
    };
}

/// Every entry is still there, and none has the species code.
Check recoded_away(const SetName& set, int species) {
    // The number of entries is compared as well, since a run that dropped the entries with the old
    // code would otherwise pass.
    return [=](const Outcome& /*outcome*/, const Folder& /*before*/) {
        const std::optional<Bones> bones = read_set(set);
        return holds(bones && bones->size() == small_assemblage().size() &&
                         std::ranges::none_of(
                             *bones, [&](const Bone& one) { return one.codes[0] == species; }),
                     "the subfile holds " + testing::PrintToString(bones));
    };
}

// A row that ends after its check has its key read from the screen beside the label, and Q typed
// as the key to be passed over. Two empty strings after the check keep the reading but leave out
// the second run. A key given there is typed as it stands, and the label is not looked for.
std::vector<Answer> all_answers() {
    const std::string entry = "entry -1SITE -2~";
    const Bones site = small_assemblage();
    // The combine rows show its use: OLD holds one specimen, so Append expects 1 + site_count,
    // Overwrite expects site_count, and leaving the menu expects 1.
    const long site_count = specimens(site);
    // Shared by two rows that end differently: SaveCodeCriteria goes on with a file name, and
    // TypeCodeCriteria with the letter of the subfile to write.
    const std::string recoding = "SUS,BOS," + repeat(",", 9);
    const std::string leave_entry = "{Esc}{Esc}";
    // The first entry without its species, and with the comment that the editor writes.
    Bone emptied = site[0];
    emptied.codes[0] = 0;
    // Must be the same text that the command in KVRSED prints, which the constructor of Answers
    // sets.
    emptied.comment = "Typed.";
    std::vector<Answer> answers = {
        // The main menu of entry, and its output devices.
        {"FileData", entry, "", " File Data", "NEW," + form("BOS") + ",{Esc}{Esc}",
         entries_are("SITE", site_count + 1)},
        {"RetrieveRawData", entry, "", " Retrieve Raw Data", "Fraw,{Esc}{Esc}",
         file_lists("RAW.PRN", "PIT", "000000007")},
        {"RetrieveIndexed", entry, "", " Retrieve an Indexed Data File", "Fsorted,ix,{Esc}{Esc}",
         both(file_lists("SORTED.PRN", "000000007", "PIT"), file_lacks("SORTED.PRN", "Total"))},
        {"TotalIndexed", entry, "", " Total an Indexed Data File", "Ftotals,ix,{Esc}{Esc}",
         file_holds("TOTALS.PRN", "Total")},
        {"Options", entry, "", " Options: Set desired program options", ",{Esc}", option_is(4, 2)},
        {"LeaveEntry", entry, "", " Return to Main Menu", "", nothing_changed()},
        {"ListOnScreen", entry, "R", "  Output to Screen", "{Look}{Esc}{Esc}", showed("DITCH")},
        {"ListOnPrinter", entry, "R", "  Output to Printer", "{Esc}{Esc}",
         file_holds("prn", "DITCH")},
        {"ListToFile", entry, "R", "  Output to File", "raw,{Esc}{Esc}",
         file_holds("RAW.PRN", "DITCH")},

        // Each switch of the options screen, and its two ways out.
        {"CaseSensitive", entry, "O", "Upper and lower case codes are not distinguished.", ",{Esc}",
         option_is(3, 1)},
        {"RunningRecord", entry, "O", "No printed record kept during data entry.", ",{Esc}",
         option_is(6, 1)},
        {"NoComments", entry, "O", "Print all comments.", ",{Esc}", option_is(1, 1)},
        {"NoMeasurements", entry, "O", "Print all measurements.", ",{Esc}", option_is(2, 1)},
        {"NoButchery", entry, "O", "Print all butchery.", ",{Esc}", option_is(8, 1)},
        {"NoDentalAging", entry, "O", "Print all dental aging data.", ",{Esc}", option_is(9, 1)},
        {"Descriptions", entry, "O", "Print codes as output.", ",{Esc}", option_is(5, 1)},
        {"RecordNumbers", entry, "O", "Do not print record number.", ",{Esc}", option_is(7, 1)},
        {"TotalLevels", entry, "O", "Print totals of first 3 sorted categories.", ",{Esc}",
         option_is(4, 3)},
        {"FileOptions", entry, "O", " to file options.", ",{Esc}",
         file_holds("KVCONFIG.CF~", "A:")},
        {"OptionsFinished", entry, "O", " when finished.", "{Esc}", option_is(4, 2)},

        // The function keys of the entry form.
        {"DentalAging", entry, "FA," + form("OVIS MAND"), "Dental Aging", "LM1,W1,{Esc},{Esc}{Esc}",
         last_entry_is(bone("A", "OVIS MAND").aged({{lm1, 1}}))},
        {"Butchery", entry, "FA," + form("BOS HUM"), "Butchery", "CUT,PE,TR,{Esc},{Esc}{Esc}",
         last_entry_is(bone("A", "BOS HUM").butchered({{0, 0, 0}}))},
        {"Measurements", entry, "FA," + form("BOS HUM"), "Measurements", "GL=5,{Esc},{Esc}{Esc}",
         last_entry_is(bone("A", "BOS HUM").measured({{0, 5}}))},
        {"Comment", entry, "FA," + form("BOS HUM"), "Comment", ",{Esc}{Esc}",
         last_entry_is(bone("A", "BOS HUM").noted("Typed."))},
        {"ToFile", entry, "FA," + form("BOS HUM"), "to File", "{Esc}{Esc}",
         last_entry_is(bone("A", "BOS HUM"))},

        // The keys that the entry form names at its head.
        {"NewContext", entry, "FA,BOS,", ": new context", "B," + form("SUS") + "," + leave_entry,
         last_entry_is(bone("B", "SUS")), "", ""},
        {"RedoLastLine", entry, "FA,OVIS,", ": redo last line",
         "BOS" + repeat(",", 10) + leave_entry, last_entry_is(bone("A", "BOS")), "", ""},
        {"EndDataEntry", entry, "FA,BOS,", ": End data entry.", "{Esc}",
         entries_are("SITE", site_count), "", ""},
        {"ReplaceLastEntry", entry, "F", " Replace last entry.", "Y" + leave_entry,
         entries_are("SITE", site_count - 1), "", ""},
        {"SearchDescriptions", entry, "FA,", " to search descriptions.",
         "deer,," + repeat(",", 8) + leave_entry, last_entry_is(bone("A", "CERV")), "", ""},

        // edit's menu and its review keys.
        {"Review", "edit -1SITE -2~", "", " Review file beginning at a specified record number.",
         "1,D{Esc}", entries_are("SITE", site_count - site[0].multiplier)},
        {"Search", "edit -1SITE -2~", "", " Search for a record containing specific data.",
         "1,{Look}{Esc}", showed("Enter the record to search for;")},
        {"SearchWithAWildcard", "edit -1SITE -2~", "21,", "for a wildcard field.",
         "BOS," + repeat("{Down}", 7) + ",D{Esc}",
         entries_are("SITE", site_count - site[0].multiplier), "", ""},
        {"LeaveEdit", "edit -1SITE -2~", "", "Main Menu", "", nothing_changed()},
        {"DeleteInReview", "edit -1SITE -2~", "11,", "Delete", "{Esc}",
         entries_are("SITE", site_count - site[0].multiplier)},
        {"EditInReview", "edit -1SITE -2~", "12,", "Edit",
         "B," + repeat("{Down}", 9) + "{F4},{Esc},{Esc}", file_holds("SITE.CT~", "B")},
        {"LeaveReview", "edit -1SITE -2~", "11,", "Main Menu", "", nothing_changed()},
        {"StepInReview", "edit -1SITE -2~", "11,", "Step thru File", "D{Esc}",
         entries_are("SITE", site_count - site[1].multiplier)},
        {"EmptyAField", "edit -1SITE -2~", "11,E{Down}", ": empty field",
         repeat("{Down}", 8) + ",{Esc},{Esc},,{Esc},{Esc}", entry_is(false, emptied), "", ""},
        {"QuitTheForm", "edit -1SITE -2~", "11,E", ": Quit", "{Esc}", nothing_changed(), "", ""},

        // The menus of recode and recontext.
        {"SaveCodeCriteria", "recode -1SITE", "", " Create a code conversion", recoding + "new,",
         file_holds("NEW.CR~", "SUS")},
        {"UseCodeCriteria", "recode -1SITE", "", " Use a code criterion file", "codes,A,",
         recoded_away({"SITE", 'A'}, 2)},
        {"TypeCodeCriteria", "recode -1SITE", "", " Use criteria entered from the keyboard.",
         recoding + "C,", recoded_away({"SITE", 'C'}, 1)},
        {"SaveContextCriteria", "recontext", "", " Create a context conversion", "new,X,A\\Z,,,",
         file_holds("NEW.CR~", "A")},
        {"UseContextCriteria", "recontext", "", " Use a context criterion file",
         "contexts,site,alt,", file_holds("ALT.CT~", "ROMAN")},
        {"TypeContextCriteria", "recontext", "", " Use criteria entered from the keyboard.",
         "site,phases,ROMAN,P\\Q,,,", file_holds("PHASES.CT~", "ROMAN")},
        {"LeaveRecode", "recode -1SITE", "", "", "", nothing_changed(), "{Esc}", ""},
        {"LeaveRecontext", "recontext", "", "", "", nothing_changed(), "{Esc}", ""},

        // combine, at an output that exists.
        {"Append", "combine", "old,", "Append to this file", "site,,,,",
         entries_are("OLD", 1 + site_count)},
        {"Overwrite", "combine", "old,", "Overwrite this file", "site,,,,",
         entries_are("OLD", site_count)},
        {"LeaveCombine", "combine", "old,", " Return to Main Menu", "", entries_are("OLD", 1)},

        // Tables: the device, the format, the butchery layout, and the keys of a cross-tabulation.
        {"TableOnScreen", "tabulate #nSITE $m", "", "  Output to Screen", "{Look} ",
         showed("CASES"), "", "Q", "tabsort #nSITE $m"},
        {"TableOnPrinter", "tabulate #nSITE $m", "", "  Output to Printer", " ",
         file_holds("prn", "CASES"), "", "Q", "tabsort #nSITE $m"},
        {"TableToFile", "tabulate #nSITE $m", "", "  Output to File", "Stable, ",
         file_holds("TABLE.DAT", "CASES"), "", "Q", "tabsort #nSITE $m"},
        {"TableAsText", "tabulate #nSITE $m", "F", "  Standard ASCII Format.", "table, ",
         file_holds("TABLE.DAT", "CASES"), "", "Q", "tabsort #nSITE $m"},
        {"TableAsWorksheet", "tabulate #nSITE $m", "F", "  Lotus 1-2-3 Worksheet", "table, ",
         file_holds("TABLE.WKS", "CASES"), "", "Q", "tabsort #nSITE $m"},
        {"TableAsDif", "tabulate #nSITE", "F", "  DIF (Data Interchange Format.", "table, ",
         file_holds("TABLE.DIF", "\"BOS\""), "", "Q", "tabsort #nSITE", "91,"},
        {"ContextsTogether", "tabulate #nSITE $b", "FStable,", "Do not separate contexts.", " ",
         file_lacks("TABLE.DAT", "PIT"), "", "Q", "tabsort #nSITE $b"},
        {"ContextsApart", "tabulate #nSITE $b", "FStable,", "List each context separately.", " ",
         file_holds("TABLE.DAT", "PIT"), "", "Q", "tabsort #nSITE $b"},
        {"RowKey", "tabsort #nSITE", "", "CONTEXT", "1,", sorted_by("TMP~~~~~.IX~", {6, 1})},
        {"ColumnKey", "tabsort #nSITE", "9", "ANATOMY", ",", sorted_by("TMP~~~~~.IX~", {6, 2})},
        {"FirstSortKey", "index -1SITE -2~", "ix,", "CONTEXT", "123457 ",
         sorted_by("IX.IX~", {6, 1, 2, 3, 4, 5, 7})},
        {"LaterSortKey", "index -1SITE -2~", "ix,6", "CONDITION", "12345 ",
         sorted_by("IX.IX~", {6, 7, 1, 2, 3, 4, 5})},
        {"KeysConfirmed", "tabsort #nSITE", "91", " to continue;", "",
         sorted_by("TMP~~~~~.IX~", {6, 1}), "", ""},

        // Keys that the screen names in a sentence, or not at all.
        {"RemoveLastEntry", entry, "F{Del}", "", "{Esc}{Esc}", entries_are("SITE", site_count - 1),
         "Y", ""},
        {"RemoveLastEntryInLowerCase", entry, "F{Del}", "", "{Esc}{Esc}",
         entries_are("SITE", site_count - 1), "y", ""},
        {"RetainLastEntry", entry, "F{Del}", "", "{Esc}{Esc}", entries_are("SITE", site_count), "N",
         ""},
        {"AnyOtherKeyRetainsIt", entry, "F{Del}", "", "{Esc}{Esc}", entries_are("SITE", site_count),
         "Q", ""},
        {"EscRetainsIt", entry, "F{Del}", "", "{Esc}{Esc}", entries_are("SITE", site_count),
         "{Esc}", ""},
        {"TakeTheDescriptionShown", entry, "FA,\\deer,", "", repeat(",", 9) + "{Esc}{Esc}",
         last_entry_is(bone("A", "CERV")), ",", ""},
        {"TakeTheNextDescription", entry, "FA,\\deer,", "", repeat(",", 9) + "{Esc}{Esc}",
         last_entry_is(bone("A", "DAMA")), " ,", ""},
        {"GiveUpTheSearch", entry, "FA,\\deer,", "", "BOS," + repeat(",", 9) + "{Esc}{Esc}",
         last_entry_is(bone("A", "BOS")), "{Up}", ""},
        {"RedoTheKeys", "tabsort #nSITE", "91", "", "12,", sorted_by("TMP~~~~~.IX~", {1, 2}), "Q",
         ""},
    };

    // Every key of the two key screens, each by the digit that the screen shows beside its name.
    const std::pair<const char*, int> sort_keys[] = {
        {"SPECIES", 1}, {"ANATOMY", 2}, {"SIDE", 3},      {"PART", 4},
        {"AGE", 5},     {"CONTEXT", 6}, {"CONDITION", 7},
    };
    for (const auto& [name, key] : sort_keys) {
        std::string rest;
        std::vector<int> keys = {key};
        // Types the other six digits in rising order after the key. For SIDE, 3, rest is 124567,
        // and the index must begin with 3, 1, 2, 4, 5, 6, 7.
        for (int other = 1; other <= 7; ++other) {
            if (other != key) {
                rest += std::to_string(other);
                keys.push_back(other);
            }
        }
        answers.push_back({std::string("SortFirstBy") + name, "index -1SITE -2~", "ix,", name,
                           rest + " ", sorted_by("IX.IX~", keys)});
    }
    // FRAG. and D.AGE have the negated numbers of PART and P.AGE. CONTEXT, 6, is not in this list:
    // RowKey tries it for the rows, and the Columns tests below type 9 to choose it first.
    const std::pair<const char*, int> table_keys[] = {
        {"SPECIES", 1}, {"ANATOMY", 2}, {"SIDE", 3},   {"PART", 4},
        {"FRAG.", -4},  {"P.AGE", 5},   {"D.AGE", -5}, {"CONDITION", 7},
    };
    for (const auto& [name, key] : table_keys) {
        std::string word = name;
        // A dot is not allowed in a test's name, so P.AGE gives RowsPAGE. The label keeps the dot,
        // because it has to match the screen.
        std::erase(word, '.');
        answers.push_back(
            {"Rows" + word, "tabsort #nSITE", "", name, "1,", sorted_by("TMP~~~~~.IX~", {key, 1})});
        // Here the key under test is the second one, after the 9 for CONTEXT: FRAG. must give 6,
        // -4. In the Rows test above it comes first and 1 follows, so SPECIES gives 1, 1.
        answers.push_back({"Columns" + word, "tabsort #nSITE", "9", name, ",",
                           sorted_by("TMP~~~~~.IX~", {6, key})});
    }
    return answers;
}

// Gives each row a folder with the same files, and lets the test run the program several times
// from that state.
class Answers : public Sandbox, public testing::WithParamInterface<Answer> {
protected:
    // The command set here ends in a redirection, so that a file name put after it receives the
    // text Typed. and no run waits for somebody to edit.
    Answers() {
        ::setenv("KVRSED", "printf Typed. >", 1);
        write_set("SITE", small_assemblage());
        write_set("OLD", {bone("OLD", "DAMA HUM")});
        // The order given for IX.IX~ is not that of the entries, so an indexed listing differs
        // from a raw one. ALT.CT~ is written without ROMAN; when UseContextCriteria finds it
        // there, the run has put it in.
        write_files({
            {"ALT.CT~", context_file({"LATE", "EARLY", "LATE"})},
            {"IX.IX~", index_file({6, 1, 2, 3, 4, 5, 7}, {4, 3, 2, 0, 1})},
            {"CODES.CR~", "|1\\SUS\r\nBOS\\OVIS\r\n|8\\G\r\nB\r\n"},
            {"CONTEXTS.CR~", "ROMAN\r\n2\r\nA\r\nE\r\nPIT\r\nPIT\r\n"},
        });
        // Must stay last: a file written after this would be lost at the first restore_folder.
        start = read_folder();
    }

    /// The run with this key at the question.
    Outcome answer_with(const std::string& key) {
        // One test runs the program up to three times. Without this, the second run of Append
        // would add SITE to an OLD that already holds it, and the count would be too high.
        restore_folder(start);
        if (!answer.setup_command.empty()) {
            // A function that returns a value cannot use ASSERT_TRUE, so the main run follows even
            // if the setup failed. What the setup writes is not in start, so nothing_changed does
            // not suit a row that has one.
            EXPECT_TRUE(finished(run(answer.setup_command, answer.setup_script)));
        }
        // For RowKey the question comes at once, the key beside CONTEXT is 9 and the rest is "1,",
        // so the script is "91,".
        return run(answer.command, answer.to_question + key + answer.after);
    }

    const Answer& answer = GetParam();
    // The folder as the constructor left it; the checks receive it as the state before the run.
    Folder start;
};

TEST_P(Answers, TheKeyBesideATextDoesWhatItSaysInEitherCase) {
    std::string key = answer.key;
    if (key.empty()) {
        // A look takes the place of the key here, so the keys that follow may go astray. For that
        // reason the end of this run is not checked, only that it has a look.
        const Outcome question = answer_with("{Look}");
        ASSERT_FALSE(question.looks.empty());
        // The first look is the one at the question; rows such as ListOnScreen have another among
        // their later keys.
        key = script_key(key_beside(question.looks.front(), answer.label));
    }
    const Outcome outcome = answer_with(key);
    EXPECT_TRUE(finished(outcome)) << "key " << key;
    EXPECT_TRUE(answer.happened(outcome, start)) << "key " << key;
    // Types a key without meaning first and then the key in lower case, so one run tests both.
    // Where every key counts this cannot be done: at the question of RemoveLastEntry, Q already
    // retains the entry, as AnyOtherKeyRetainsIt expects.
    if (!answer.neither.empty()) {
        const Outcome later = answer_with(answer.neither + lower_case(key));
        EXPECT_TRUE(finished(later)) << "keys " << answer.neither << lower_case(key);
        EXPECT_TRUE(answer.happened(later, start)) << "keys " << answer.neither << lower_case(key);
    }
}

std::string name_of(const testing::TestParamInfo<Answer>& run) {
    return run.param.name;
}

// The table is built when the tests are registered, before any fixture has its folder. all_answers
// must therefore read no files itself and leave that to the checks.
INSTANTIATE_TEST_SUITE_P(Questions, Answers, testing::ValuesIn(all_answers()), name_of);

}  // namespace
}  // namespace faunarc::test
