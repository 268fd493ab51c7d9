/*
 * Runs the programs one after another in one folder, so that a step reads the files that earlier
 * steps left there. The first test follows one count of specimens from entry through editing,
 * sorting, selection, reassignment, tables and merging, and its steps can't change places. The
 * rest check exit statuses, how the comment editor is called, and the tables of an example
 * assemblage. A failed step() is noted and the test goes on.
 */
#include <algorithm>
#include <cstdlib>
#include <regex>

#include "support/sandbox.h"

namespace faunarc::test {
namespace {

using WholeSuite = Sandbox;

/// The sum of the numbers that the pattern captures in a printout.
long sum_in(const std::string& name, const std::string& pattern) {
    const std::string text = read_printout(name);
    const std::regex expression(pattern);
    long sum = 0;
    // A pattern that matches nothing gives 0, so a changed layout fails the comparison with the
    // count.
    for (std::sregex_iterator match(text.begin(), text.end(), expression), end; match != end;
         ++match) {
        sum += std::stol(match->str(1));
    }
    return sum;
}

void step(const std::string& command, const std::string& script) {
    EXPECT_TRUE(finished(run_executable(command, script))) << command;
}

TEST_F(WholeSuite, TheSpecimenCountAgreesAtEveryStation) {
    // Every entry that stays has one measurement and one mark, so those tables count them too.
    const std::string items = "{F3}L=20,{Esc}{F2}CUT,SH,TR,{Esc}";
    const std::string jaw_items = items + "{F1}LM1,W1,{Esc}";
    // The quantities are 10 + 200 + 99 + 3000 + 5 = 3314. The entries after {Ins}2 lie in context
    // 2, the others in context 1.
    step("entry -1SITE -2~", "F1," + form("BOS MAND L", "10") + jaw_items + "," +
                                 form("OVIS MAND R", "200") + jaw_items + ",{Ins}2," +
                                 form("SUS HUM", "99") + "," + form("CERV MAX", "3000") + items +
                                 ",{Ins}1," + form("BOS INC", "5") + items + "{Esc}{Esc}");
    EXPECT_EQ(specimens(read_set("SITE").value()), 3314);
    // Entry 3 with its 99 is deleted, and two entries further down 5 becomes 4: 3314 - 99 - 1 =
    // 3214.
    step("edit -1SITE -2~", "13,D{Down}{Down}E" + repeat("{Down}", 9) + "4,,{Esc},{Esc},{Esc}");
    constexpr long count = 3214;
    EXPECT_EQ(specimens(read_set("SITE").value()), count);

    step("index -1SITE -2~", "order,6123457 ");
    step("entry -1SITE -2~", "RFraw,{Esc}IFsorted,order,{Esc}TFtotals,order,{Esc}{Esc}");
    EXPECT_EQ(sum_in("RAW.PRN", "\n  (\\d+)   "), count);
    EXPECT_EQ(sum_in("SORTED.PRN", "\\.: (\\d+)\n"), count);
    EXPECT_EQ(sum_in("TOTALS.PRN", "Total Context: \\d+\\.+(\\d+)"), count);

    // Context 1 holds 10 + 200 + 4 = 214. Context 2 holds 3000, for the deleted 99 no longer
    // counts.
    step("subselect -1SITE", "A,1," + repeat(",", 9));
    step("subselect -1SITE", "B,2," + repeat(",", 9));
    EXPECT_EQ(specimens(read_set({"SITE", 'A'}).value()), 214);
    EXPECT_EQ(specimens(read_set({"SITE", 'B'}).value()), 3000);
    // The tables below read both results: subfile C, with CERV turned into DAMA, and PHASES, with
    // contexts 1 to 2 turned into ROMAN.
    step("recode -1SITE", "3DAMA,CERV," + repeat(",", 9) + "C,");
    step("recontext", "3site,phases,ROMAN,1\\2,,,");

    // Only $d expects another sum: teeth were entered for the two jaws alone, and their quantities
    // of 10 and 200 don't weigh in it.
    const std::tuple<std::string, std::string, std::string, long> tables[] = {
        {"", "", "\n     ROMAN .*\\| +(\\d+)", count},
        {"$a", "", "\n     Total .* = (\\d+)", count},
        {"$b", "2", "Total: .*\\| +(\\d+)", count},
        {"$d", "", "\nROMAN +(\\d+)", 12 + 12},
        {"$m", "", "CASES +(\\d+)", count},
        {"$n", "", "\nTotal .*\\| +(\\d+)", count},
    };
    for (const auto& [mode, answer, pattern, sum] : tables) {
        const std::string words = " #nSITE #cPHASES " + mode;
        // tabselect makes the subfile $ out of C, and the next two programs read it.
        step("tabselect #aC" + words, "");
        step("tabsort #a$" + words, mode.empty() ? "91," : "");
        step("tabulate #a$" + words, "FStable," + answer + " ");
        EXPECT_EQ(sum_in("TABLE.DAT", pattern), sum) << mode;
    }

    step("compact", "site,c,phases,tidy,");
    EXPECT_EQ(specimens(read_set("TIDY").value()), count);
    EXPECT_EQ(read_set("TIDY").value().back(),
              bone("ROMAN", "DAMA MAX", 3000).measured({{0, 20}}).butchered({{0, 1, 0}}));
    // Subfiles A and B and the set TIDY add up to 214 + 3000 + 3214, twice the count.
    step("combine", "all,site,a,,site,b,,tidy,,,,");
    EXPECT_EQ(specimens(read_set("ALL").value()), 2 * count);
}

TEST_F(WholeSuite, EachKindOfEndingHasItsStatusAndItsWordOnStandardError) {
    EXPECT_TRUE(failed_with(run_executable("index -1NONE -2~", ""),
                            "NONE.F~~\n  (none of the set's files is there)"));
    // Input that ends early gives 3, Ctrl-C gives 130, and an empty name is an ordinary finish.
    EXPECT_EQ(run_executable("entry", "").status, 3);
    EXPECT_EQ(run_executable("entry", "\x03").status, 130);
    EXPECT_EQ(run_executable("combine", ",").status, 0);
}

TEST_F(WholeSuite, TheEditorGetsItsPathAsOneUnexpandedArgument) {
    const std::string directory = "it's a \"$HOME\" $(touch hacked) " + repeat("x", 80);
    std::filesystem::create_directory(directory);
    write_file("keys", bytes_for("FA," + form("BOS") + "{F4},{Esc}{Esc}"));
    write_file("editor", R"(printf '%s %s\n%s' "$#" "$1" "$2" >"$2")");
    ::setenv("KVRSED", "sh editor --flag", 1);
    const std::string command = shell_command("entry -1SITE -2~") + ' ' + quoted("-t" + directory);
    ASSERT_EQ(std::system((command + " <keys").c_str()), 0);
    EXPECT_EQ(read_set("SITE").value().at(0).comment, "2 --flag\n./" + directory + "/kvrscmt.$$1");
    // A shell that expanded the path would have run the touch in it and made this file.
    EXPECT_FALSE(exists("hacked"));
}

TEST_F(WholeSuite, TheExampleAssemblageFillsEveryTable) {
    const std::string command =
        quoted(FAUNARC_SOURCE_DIR "/scripts/make-example") + ' ' + shell_command("entry") + " demo";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::filesystem::current_path("demo");
    const Bones bones = read_set("DEMO").value();
    EXPECT_EQ(bones.size(), 29U);
    EXPECT_EQ(std::ranges::count_if(bones, [](const Bone& one) { return one.comment.has_value(); }),
              3);
    for (const std::string mode : {"$a", "$b", "$d", "$m", "$n"}) {
        step("tabsort #nDEMO " + mode, "");
        step("tabulate #nDEMO " + mode, "FStable,1 ");
        EXPECT_TRUE(contains(read_printout("TABLE.DAT"), "Cattle")) << mode;
    }
}

}  // namespace
}  // namespace faunarc::test
