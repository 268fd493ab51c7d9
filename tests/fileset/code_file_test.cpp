/*
 * Checks that a set's code file becomes tables in which a code's number is its place in the list,
 * and that searches match descriptions by pattern. Loading goes through the sandbox's run, so a
 * refusal comes back as an Outcome, and the tables of a successful load stay in the fixture for
 * the checks after it.
 */
#include "fileset/code_file.h"

#include "fileset/description_search.h"
#include "support/sandbox.h"

namespace faunarc::test {
namespace {

class CodeFile : public Sandbox {
protected:
    Outcome load() {
        return run([&] { tables = load_code_file("SITE", PathTable()); });
    }

    CodeTables tables;
};

TEST_F(CodeFile, FillsTheTablesInFileOrder) {
    ASSERT_TRUE(finished(load()));
    EXPECT_EQ(tables[Field::species].find_code(""), 0);
    EXPECT_EQ(tables[Field::species].find_code("SUS"), 3);
    EXPECT_EQ(tables[Field::species].find_code("sus"), std::nullopt);
    EXPECT_EQ(tables[Field::condition].description(2), "Gnawed");
    EXPECT_EQ(tables[Field::condition].description(3), "?3");
    EXPECT_EQ(tables.measurements_of(2).code(2), "DC");
    EXPECT_EQ(tables.measurements_of(2).description(2), "");
    EXPECT_EQ(tables.measurements_of(0).size(), 0U);
    EXPECT_EQ(tables.butchery_direction.code(1), "OB");
    EXPECT_EQ(tables.numerical_age(2), 200);
}

TEST_F(CodeFile, TheSetsOwnComesFirstAndMayBeLargeOrEndEarly) {
    // Four short lines and 1195 of 79 characters give 1199 entries, one line and one character
    // below what the next test finds refused. No bar line follows, so the later tables stay empty.
    write_file("SITE.COD", "A\r\nA\r\n(B\r\nC\r\n" + repeat(repeat("x", 79) + "\r\n", 1195));
    ASSERT_TRUE(finished(load()));
    EXPECT_EQ(tables[Field::species].size(), 1199U);
    EXPECT_EQ(tables[Field::species].find_code("A"), 0);
    EXPECT_EQ(tables[Field::species].find_code("C"), std::nullopt);
    EXPECT_EQ(tables.aging_code.size(), 0U);
}

TEST_F(CodeFile, IsRefusedWhereCodeNumbersWouldShift) {
    const std::pair<std::string, std::string> cases[] = {
        {"A\n" + repeat("x", 80) + "\n", "codefile.cod, line 2: "},
        {repeat("A\n", 1200), "codefile.cod, line 1200: "},
        {"|\n|\n" + repeat("A\n", 17), "codefile.cod, line 19: "},
        {repeat("|\n", 7) + repeat("A\n", 52), "codefile.cod, line 59: "},
        {repeat("|\n", 13) + repeat("A\n", 256), "codefile.cod, line 269: "},
    };
    for (const auto& [text, message] : cases) {
        write_file("codefile.cod", text);
        EXPECT_TRUE(failed_with(load(), message));
    }
}

TEST(DescriptionSearch, MatchesPatternsAnywhere) {
    // What follows a $ is not looked at, and a [ without its ] does not match. The last pattern
    // can spread its stars over 79 letters in very many ways before it fails for want of a B.
    const std::tuple<std::string, std::string, bool> cases[] = {
        {"RED DEER", "DEER", true},
        {"RED DEER", "^DEER", false},
        {"DEER, ROE", "^DEER", true},
        {"DEER, ROE", "DEER$", false},
        {"RED DEER", "DEER$X", true},
        {"RED DEER", "D?ER", true},
        {"RED DEER", "R*R$", true},
        {"RED DEER", "DEER?", false},
        {"RED DEER", "[D-F]EER", true},
        {"RED DEER", "[A-C]EER", false},
        {"RED DEER", "[D", false},
        {"A-B", "A[X\\-]B", true},
        {"A*B", "A\\*", true},
        {"AB", "A\\*", false},
        {"", "*", false},
        {repeat("A", 79), "*A*A*A*AB", false},
    };
    for (const auto& [description, pattern, matches] : cases) {
        EXPECT_EQ(matches_pattern(description, pattern), matches) << description << ' ' << pattern;
    }
}

}  // namespace
}  // namespace faunarc::test
