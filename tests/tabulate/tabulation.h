#pragma once

#include "support/sandbox.h"

namespace faunarc::test {

/// A set with several groups, multipliers and a deleted entry, whose last group has no items.
class Tabulation : public Sandbox {
protected:
    Tabulation() {
        write_set("SITE",
                  {
                      bone("B", "BOS HUM L P 1 PF DU", 2)
                          .measured({{1, 4}, {0, 10}})
                          .butchered({{1, 2, 1}, {0, 1, 2}, {0, 1, 0}}),
                      bone("A", "OVIS MAND R").aged({{inc, 0}, {lm1, 1}}),
                      bone("A", "BOS HUM R - - PU").measured({{0, 13}}).butchered({{0, 0, 0}}),
                      bone("A", "SUS FEM L", 0)
                          .measured({{0, 9}})
                          .butchered({{0, 0, 0}})
                          .aged({{lm1, 0}}),
                      bone("B", "OVIS MAND L - - - DF", 3)
                          .aged({{inc, 2}})
                          .measured({{1, 0}})
                          .butchered({{1, 0, 0}}),
                      bone("B", "BOS HUM L D 2 PF DU", 4),
                      bone("A", "BOS LM1").aged({{lm1, 1}}),
                      bone("A", "SUS HUM L", 5),
                  });
    }

    /// One for the side-by-aging table, which needs more entries to a context.
    static void write_sided_set() {
        write_set("SITE", {
                              bone("A", "BOS HUM R - - PU", 2),
                              bone("A", "BOS HUM L - - PF DU", 3),
                              bone("B", "BOS HUM R", 7),
                              bone("A", "BOS HUM L D - PU"),
                              bone("A", "BOS HUM - - - PF DF", 0),
                              bone("A", "BOS HUM L P - PF DU", 10),
                          });
    }

    /// Sorts, and tabulates into the file OUT in the format of that key. The answer is the row and
    /// the column for the cross-tabulation, and the context separation for the butchery tables.
    void tabulate(const std::string& mode, char format, const std::string& answer = "") {
        EXPECT_TRUE(finished(run("tabsort #nSITE " + mode, mode.empty() ? answer + "," : "")));
        EXPECT_TRUE(
            finished(run("tabulate #nSITE " + mode,
                         std::string{'F', format} + "out," + (mode.empty() ? "" : answer) + " ")));
    }

    std::string text_of(const std::string& mode, const std::string& answer = "") {
        tabulate(mode, 'S', answer);
        return read_printout("OUT.DAT");
    }

    std::string cells_of(const std::string& mode, const std::string& answer = "") {
        tabulate(mode, 'L', answer);
        return spreadsheet_cells("OUT.WKS");
    }
};

}  // namespace faunarc::test
