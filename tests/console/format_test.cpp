/*
 * Pins down the exact text of formatted numbers and the columns and bytes of printer output.
 */
#include "console/format.h"

#include <limits>

#include "console/printout.h"
#include "support/sandbox.h"

namespace faunarc::test {
namespace {

TEST(Format, JustifiesNumbersAndNeverCutsThem) {
    // Asking for width 25 gives only 20 characters. The exact half in -0.0625 is rounded away from
    // zero, to -0.063.
    const std::pair<std::string, std::string> cases[] = {
        {format_int(-5, 4), "  -5"},
        {format_int(12345, 3), "12345"},
        {format_long(-2147483648LL), "-2147483648"},
        {format_long(0, 25), repeat(" ", 19) + "0"},
        {format_fixed(12.5, 3, 8), "  12.500"},
        {format_fixed(0.05, 3), "0.050"},
        {format_fixed(0.9996, 3), "1.000"},
        {format_fixed(-0.0625, 3), "-0.063"},
        {format_fixed(5e12, 3), "5000000000000.000"},
        {format_fixed(-std::numeric_limits<double>::infinity(), 3), "-inf"},
        {format_fixed(std::numeric_limits<double>::quiet_NaN(), 3), "nan"},
        {format_significant(187.46, 3), "187"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(text, expected);
    }
}

using Printouts = Sandbox;

TEST_F(Printouts, CountALineEndAsTheFirstColumnAndAppendToThePrinter) {
    write_file("prn", "earlier ");
    EXPECT_TRUE(finished(run([] {
        Printout printer = Printout::to_printer();
        // The count starts at 0, so a gets three spaces and leaves 4; b is already past column 2
        // and follows at once. Its line end leaves 1, so c gets only two spaces.
        EXPECT_EQ(print_at_column("a", 3, printer), 4);
        EXPECT_EQ(print_at_column("b\n", 2, printer), 1);
        EXPECT_EQ(print_at_column("c", 3, printer), 4);
        carriage_return(printer);
        printer.close();
    })));
    EXPECT_EQ(read_file("prn"), "earlier    ab\r\n  c\r");
}

}  // namespace
}  // namespace faunarc::test
