#include <set>

#include "support/sandbox.h"

namespace faunarc::test {
namespace {

namespace fs = std::filesystem;

struct Step {
    std::string command;
    std::string script;
};

/// Runs whose every folder is a different one, none of them the current one.
struct FolderCase {
    std::string name;
    std::vector<Step> steps;

    /// Every file that is new or changed afterwards, and no other.
    std::set<std::string> changed;

    /// Files that differ from those of every other case.
    Folder own_files;
};

void PrintTo(const FolderCase& folder_case, std::ostream* out) {
    *out << folder_case.name;
}

/// The master code file differs from a set's own, so that each shows where it was used.
std::string master_code_file() {
    std::string text = code_file;
    return text.replace(text.find("Cattle"), 6, "Master cattle");
}

/// CONFIG.CF~ whose folders do not exist, so that a slot that an option should have set fails,
/// except the one for criterion files, which recode has no option for, and the work folder
/// if it is given.
std::string config_naming_nowhere(const std::string& work = "nowhere") {
    std::string slots;
    for (int slot = 0; slot < 7; ++slot) {
        const std::string folder = slot == 6 ? "criteria" : slot == 5 ? work : "nowhere";
        slots += folder + std::string(20 - folder.size(), '\0');
    }
    return slots + '\0' + number(2, 2) + std::string(28, '\0');
}

const std::string all_folders = " -ccodes -ddata -ssubs -aalts -iix -twork -xout";
const std::string set_folders = " -ddata -ssubs -aalts";
const std::string ranges = "A\\Z,,BOS\\SUS," + repeat(",", 8);

std::vector<FolderCase> all_cases() {
    const std::string filing = "NEW," + form("BOS HUM") + "{F3}GL=5,{Esc},{Esc}{Esc}";
    std::vector<FolderCase> cases = {
        {"EntryFilesAndCopiesTheMaster",
         {{"entry -1SITE -2~" + all_folders, "F" + filing}},
         {"data/SITE.F~~", "data/SITE.CT~", "data/SITE.AU~", "data/SITE.MS~", "data/SITE.COD"}},
        {"EntryFilesInASubfile",
         {{"entry -1SITE -2A" + all_folders, "F" + filing}},
         {"subs/SITE.F~A", "data/SITE.CT~", "data/SITE.AU~", "data/SITE.MS~", "data/SITE.COD"}},
        {"EntryKeepsAnOwnCodeFile",
         {{"entry -1OLD -2~" + all_folders, "F" + filing}},
         {"data/OLD.F~~", "data/OLD.CT~", "data/OLD.AU~", "data/OLD.MS~"}},
        {"EntryListsThroughAnIndexAndAlternativeContexts",
         {{"entry -1SITE -2~ -3ALT" + all_folders,
           "RFraw,{Esc}IFsorted,ix,{Esc}TFtotals,ix,{Esc}{Esc}"}},
         {"out/RAW.PRN", "out/SORTED.PRN", "out/TOTALS.PRN"}},
        {"EditDeletesInASubfile",
         {{"edit -1SITE -2A" + all_folders, "11,D{Esc}"}},
         {"subs/SITE.F~A"}},
        {"EditWritesACommentThroughTheWorkFolder",
         {{"edit -1SITE -2~" + all_folders, "12,E," + repeat("{Down}", 9) + "{F4},{Esc},{Esc}"}},
         {"data/SITE.F~~", "data/SITE.CT~", "data/SITE.AU~", "data/SITE.CM~", "data/SITE.AG~"}},
        {"IndexRanksAlternativeContextsOfASubfile",
         {{"index -1SITE -2A -3ALT" + all_folders, "ix,6123457 "}},
         {"ix/IX.IX~"}},
        {"SubselectThroughAlternativeContexts",
         {{"subselect -1SITE -2~ -3ALT" + all_folders, "B," + ranges}},
         {"subs/SITE.F~B"}},
        {"RecodeFromACriterionFile",
         {{"recode -1SITE -2A -3ALT" + all_folders, "2codes,B,"}},
         {"subs/SITE.F~B"}},
        {"RecodeSavesCriteria",
         {{"recode -1SITE" + all_folders, "1SUS,BOS," + repeat(",", 9) + "new,"}},
         {"criteria/NEW.CR~"}},
        {"RecodeFromTheKeyboard",
         {{"recode -1SITE" + all_folders, "3SUS,BOS," + repeat(",", 9) + "C,"}},
         {"subs/SITE.F~C"}},
        {"RecontextFromACriterionFile",
         {{"recontext" + all_folders, "2contexts,site,phases,"}},
         {"alts/PHASES.CT~"}},
        {"RecontextSavesCriteria",
         {{"recontext" + all_folders, "1new,X,A\\Z,,,"}},
         {"out/NEW.CR~"}},
        {"TabselectWithASelectionFile",
         {{"tabselect #nSITE #cALT #1 $fsel/pick $m $b" + all_folders, ""}},
         {"work/SITE.F~$"}},
        {"TabselectFromASubfile",
         {{"tabselect #nSITE #aA $d" + all_folders, ""}},
         {"work/SITE.F~$"}},
        {"CompactTakesTypedPathsAndItsIndexFolder",
         {{"compact" + all_folders, "data/site,,alts/alt,out/tidy,"}},
         {"ix/TMP~~~~~.IX~", "out/TIDY.F~~", "out/TIDY.CT~", "out/TIDY.AU~", "out/TIDY.CM~",
          "out/TIDY.MS~", "out/TIDY.BT~", "out/TIDY.AG~"},
         // Only CONFIG.CF~ names its work folder.
         {{"CONFIG.CF~", config_naming_nowhere("work")}}},
        {"CombineTakesTypedPaths",
         {{"combine" + all_folders, "out/all,data/site,,,data/old,,,,"}},
         {"out/ALL.F~~", "out/ALL.CT~", "out/ALL.AU~", "out/ALL.CM~", "out/ALL.MS~", "out/ALL.BT~",
          "out/ALL.AG~"}},
    };
    // Each table, each of its output formats once, from a subfile and its alternative contexts.
    const std::string words = " #nSITE #aA #cALT" + all_folders;
    const std::tuple<std::string, std::string, std::string, std::string> tables[] = {
        {"Crosstab", "", "FD", "out/TABLE.DIF"},       {"Aging", "$a", "FS", "out/TABLE.DAT"},
        {"Butchery", "$b", "FL", "out/TABLE.WKS"},     {"DentalAging", "$d", "FS", "out/TABLE.DAT"},
        {"Measurements", "$m", "FL", "out/TABLE.WKS"}, {"SideByAging", "$n", "FS", "out/TABLE.DAT"},
    };
    for (const auto& [name, mode, format, table] : tables) {
        cases.push_back(
            {"Tabulate" + name,
             {{"tabsort" + words + " " + mode, mode.empty() ? "91," : ""},
              {"tabulate" + words + " " + mode, format + "table," + (mode == "$b" ? "2 " : " ")}},
             {table}});
    }
    cases.push_back({"TabulateASelection",
                     {{"tabselect #nSITE #1 $fsel/pick $d" + all_folders, ""},
                      {"tabsort #nSITE #a$ $d" + all_folders, ""},
                      {"tabulate #nSITE #a$ $d" + all_folders, "FStable, "}},
                     {"work/SITE.F~$", "out/TABLE.DAT"}});
    return cases;
}

class Folders : public Sandbox, public testing::WithParamInterface<FolderCase> {
protected:
    Folders() {
        ::setenv("KVRSED", "printf Typed. >", 1);
        fs::remove("codefile.cod");
        for (const char* folder : {"work", "out", "criteria", "ix"}) {
            fs::create_directory(folder);
        }
        Folder files = {
            {"CONFIG.CF~", config_naming_nowhere()},
            {"codes/CODEFILE.COD", master_code_file()},
            {"data/OLD.COD", code_file},
            {"subs/SITE.F~A",
             with_header(set_files("SITE", small_assemblage())["SITE.F~~"].substr(4 + 14, 2 * 14))},
            {"alts/ALT.CT~", context_file({"LATE", "EARLY", "LATE"})},
            // In the order of ALT's contexts, which the listings and totals use.
            {"ix/IX.IX~", index_file({6, 1, 2, 3, 4, 5, 7}, {3, 2, 0, 4, 1})},
            {"sel/pick", "A\\Z\n|\nBOS\\SUS\n|\n"},
            {"criteria/CODES.CR~", "|1\\SUS\r\nBOS\\OVIS\r\n|8\\G\r\nB\r\n"},
            {"out/CONTEXTS.CR~", "ROMAN\r\n2\r\nA\r\nE\r\nPIT\r\nPIT\r\n"},
        };
        for (const auto& [set, bones] :
             {std::pair{"SITE", small_assemblage()}, {"OLD", {bone("OLD", "DAMA HUM")}}}) {
            for (const auto& [name, bytes] : set_files(set, bones)) {
                files["data/" + name] = bytes;
            }
        }
        write_files(files);
        write_files(GetParam().own_files);
    }
};

/// The names of the files that are new, changed or gone.
std::set<std::string> differences(const Folder& before, const Folder& after) {
    std::set<std::string> names;
    for (const auto& [name, bytes] : after) {
        if (!before.contains(name) || before.at(name) != bytes) {
            names.insert(name);
        }
    }
    for (const auto& [name, bytes] : before) {
        if (!after.contains(name)) {
            names.insert(name + " (gone)");
        }
    }
    return names;
}

TEST_P(Folders, EachOutputIsWhereItsOptionSaysAndNowhereElse) {
    const FolderCase& folder_case = GetParam();
    const Folder before = read_folder();
    for (const auto& [command, script] : folder_case.steps) {
        ASSERT_TRUE(finished(run(command, script))) << command;
    }
    const Folder after = read_folder();
    EXPECT_EQ(differences(before, after), folder_case.changed);
    for (const std::string& name : folder_case.changed) {
        EXPECT_GT(after.count(name) != 0 ? after.at(name).size() : 0, 4U) << name;
    }
    if (folder_case.changed.contains("data/SITE.COD")) {
        EXPECT_EQ(after.at("data/SITE.COD"), master_code_file());
    }
}

std::string name_of(const testing::TestParamInfo<FolderCase>& run) {
    return run.param.name;
}

INSTANTIATE_TEST_SUITE_P(Runs, Folders, testing::ValuesIn(all_cases()), name_of);

}  // namespace
}  // namespace faunarc::test
