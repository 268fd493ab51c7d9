/*
 * Builds the table of program runs that parameterized tests share, and the folder in which each
 * can run. A job pairs a command and its keystrokes with the file names it may change and the
 * states its set passes through. JobTest fills the folder for its job and then takes a snapshot,
 * against which a test can compare a later reading of the folder. The stages expected in the table
 * depend on what the folder holds, so the two have to be changed together.
 */
#include "programs/jobs.h"

#include <algorithm>
#include <cstdlib>

namespace faunarc::test {

std::vector<Job> all_jobs() {
    const Bones site = small_assemblage();
    // This must equal what the keys in `entries` type: `L=5` becomes the measurement {0, 5} and
    // `LM1,W1` the age {lm1, 1}. The note comes from the KVRSED command that write_job_folder
    // sets.
    const Bone first = bone("NEW", "SUS MAND")
                           .noted("Typed.")
                           .measured({{0, 5}})
                           .butchered({{0, 0, 0}})
                           .aged({{lm1, 1}});
    const std::string entries = "NEW," + form("SUS MAND") +
                                "{F4}{F3}L=5,{Esc}{F2}CUT,PE,TR,{Esc}{F1}LM1,W1,{Esc}," +
                                form("BOS") + ",{Esc}{Esc}";
    // ReplaceLastEntry first deletes the last bone, then types `first` in its place, so its stages
    // are one bone short and then full again. The assemblage must not be empty.
    const Bones shortened(site.begin(), site.end() - 1);
    Bones refilled = shortened;
    refilled.push_back(first);
    Bones thinned = site;
    thinned[0].multiplier = 0;
    Bones finished_and_first = site;
    finished_and_first.push_back(first);

    // Both scripts hold eleven commas, 3 + 8 here and 2 + 9 in `recoding`; the repeated ones leave
    // their fields blank.
    const std::string ranges = "A\\Z,,BOS\\SUS," + repeat(",", 8);
    const std::string recoding = "SUS,BOS," + repeat(",", 9);
    const std::string all_down = repeat("{Down}", 9);
    // Values follow the order of Job's fields. A job without outputs, such as Search, may change
    // nothing that was there before except work files.
    std::vector<Job> jobs = {
        {"FirstEntries", "entry -1NEW -2~", "F" + entries, {"NEW."}, "NEW", {{first}}},
        {"ReplaceLastEntry",
         "entry -1SITE -2~",
         "F{Del}Y" + entries,
         {"SITE."},
         "SITE",
         {shortened, refilled}},
        {"Listings",
         "entry -1SITE -2~ -3ALT",
         "RFraw,{Esc}IPix,{Esc}TFtotals,ix,{Esc}{Esc}",
         {"RAW.", "prn", "TOTALS."}},
        {"Edit",
         "edit -1SITE -2~",
         "11,D{Down}EB," + all_down + "{F4},{Esc},{Esc}",
         {"SITE."},
         "SITE",
         {thinned}},
        {"Search", "edit -1SITE -2~", "22,,BOS," + repeat("{Down}", 7) + ",{Down}{Up}{Up}{Esc}"},
        {"Index", "index -1SITE -2~", "ix,1234567 ", {"IX."}},
        {"Tabsort", "tabsort #nSITE #cALT", "91,"},
        {"Subselect", "subselect -1SITE", "A," + ranges, {"SITE.F~A"}, {{"SITE", 'A'}}, {}, true},
        {"Tabselect", "tabselect #nSITE #1 $fpick $m", "", {"SITE.F~$"}, {{"SITE", '$'}}, {}, true},
        {"Recode", "recode -1SITE", "2codes,A,", {"SITE.F~A"}, {{"SITE", 'A'}}, {}, true},
        {"SaveCodeCriteria", "recode -1SITE", "1" + recoding + "new,", {"NEW."}},
        {"Recontext",
         "recontext",
         "2contexts,site,alt,",
         {"ALT."},
         {{"SITE", '~', "ALT"}},
         {},
         true},
        {"SaveContextCriteria", "recontext", "1new,X,A\\Z,,,", {"NEW."}},
        {"Compact", "compact", "site,,,old,", {"OLD."}, "OLD", {}, true},
        {"CombineNew", "combine", "new,site,,alt,old,,,,", {"NEW."}, "NEW", {}, true},
        {"CombineAppend", "combine", "old,Asite,,,site,a,,,", {"OLD."}, "OLD"},
        {"CombineOverwrite", "combine", "old,Osite,,,,", {"OLD."}, "OLD"},
        {"FinishReplacement",
         "entry -1MID -2~",
         "F" + entries,
         {"MID."},
         "MID",
         {site, finished_and_first}},
        {"Dif", "tabulate #nSITE", "FDout, ", {"OUT."}},
        {"Options",
         "entry",
         "O3{F1}4,{Esc}",
         {"KVCONFIG.CF~", "CONFIG.CF~"},
         {},
         {},
         false,
         "options not saved"},
    };
    for (const std::string mode : {"a", "b", "d", "m", "n"}) {
        // Mode b takes one more answer, so its script ends in `FSout,2 ` where the others end in
        // `FSout, `.
        const std::string answer = mode == "b" ? "2 " : " ";
        jobs.push_back({"Text_" + mode, "tabulate #nSITE $" + mode, "FSout," + answer, {"OUT."}});
        jobs.push_back(
            {"Worksheet_" + mode, "tabulate #nSITE $" + mode, "FLout," + answer, {"OUT."}});
    }
    return jobs;
}

namespace {

/// The keys of the index that tabsort would leave for the job's table.
std::array<int, 7> tabulation_order(const std::string& command) {
    // Only the end of the command counts: modes b, d and m, and commands that do not tabulate at
    // all, get the last order.
    if (command.ends_with("$a")) {
        return {1, 2, 5, -5, 4, 6, 7};
    }
    if (command.ends_with("$n")) {
        return {1, 2, 6, 3, 5, 4, 7};
    }
    return {1, 2, 6, 3, 4, 5, 7};
}

}  // namespace

JobTest::JobTest() {
    // The snapshot comes second, so that `start` holds every input the job finds.
    write_job_folder(job.command);
    start = read_folder();
}

void write_job_folder(const std::string& command) {
    ::setenv("KVRSED", "printf Typed. >", 1);
    write_options({{4, 2}});
    write_set("SITE", small_assemblage());
    write_set("OLD", {bone("OLD", "DAMA HUM").noted("Older.").measured({{2, 1}})});
    // SITE.F~A is cut from SITE.F~~, so SITE must be written by now. The 14 bytes taken are the
    // length of one entry, as in record_size.
    write_files({
        {"SITE.F~A", with_header(read_file("SITE.F~~").substr(18, 14))},
        {"ALT.CT~", context_file({"LATE", "EARLY", "LATE"})},
        // In the order of ALT's contexts, which the listings and totals use.
        {"IX.IX~", index_file({6, 1, 2, 3, 4, 5, 7}, {3, 2, 0, 4, 1})},
        {"TMP~~~~~.IX~", index_file(tabulation_order(command), {3, 0, 4, 1, 2})},
        {"pick", "1\\Z\n|\nBOS\\SUS\n|\n"},
        {"CODES.CR~", "|1\\SUS\r\nBOS\\OVIS\r\n|8\\G\r\nB\r\n"},
        {"CONTEXTS.CR~", "ROMAN\r\n2\r\nA\r\nE\r\nPIT\r\nPIT\r\n"},
    });
    // The new content is the small assemblage, which is why FinishReplacement has the whole of
    // `site` as its first stage, before `first` is added.
    if (command.find("MID") != std::string::npos) {
        // A set that a run was stopped in replacing after its first rename: the job finishes it.
        write_files(set_mid_replacement("MID", Bones{bone("OLD", "DAMA")}, small_assemblage(), 3));
    }
}

long long record_size(const std::string& file) {
    // Looked for anywhere in the name because the last character varies: SITE.F~~, SITE.F~A and
    // SITE.F~$ all give 14.
    if (file.find(".F~") != std::string::npos) {
        return 14;
    }
    return file.ends_with("CT~") ? 30 : file.ends_with("AU~") ? 10 : 1;
}

void set_header(const std::string& file, long long end) {
    patch_file(file, 0, number(end, 4));
}

testing::AssertionResult JobTest::inputs_unchanged(const Folder& before,
                                                   const Folder& after) const {
    for (const auto& [name, bytes] : before) {
        const auto names_it = [&file = name](const std::string& output) {
            return file.starts_with(output);
        };
        // Outputs match as beginnings: `SITE.` frees all files of that set, while `SITE.F~A` still
        // holds SITE.F~~ to its old bytes.
        const bool may_change =
            name.starts_with("TMP~") || std::ranges::any_of(job.outputs, names_it);
        // A deleted file counts as changed, and is tested for first because `at` throws on a
        // missing name. Files found only in `after` are not looked at.
        if (!may_change && (!after.contains(name) || after.at(name) != bytes)) {
            return testing::AssertionFailure() << name << " has changed";
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace faunarc::test
