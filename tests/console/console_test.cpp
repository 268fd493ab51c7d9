/*
 * Checks the console's output and its keyboard questions inside a sandbox. Each test hands run a
 * piece of code, with the keys to be typed where it needs them, and then looks at the outcome: the
 * last screen, its cursor, the bells rung, and the screens caught on the way. In the scripted keys
 * a comma stands for Enter and braces name a special key.
 */
#include "console/console.h"

#include "console/keys.h"
#include "console/labels.h"
#include "console/line_editor.h"
#include "console/video.h"
#include "support/sandbox.h"

namespace faunarc::test {
namespace {

using ConsoleWriter = Sandbox;
using Questions = Sandbox;
using LineEditor = Sandbox;

// Backspace at the left edge does nothing, the return lets Z replace X, and the second backspace
// lets c replace b. The tab has no effect as a control and shows as a character, which leaves the
// cursor at column 4. put_text_at shows even the newline, runs on into row 5 and leaves the cursor
// alone; its last text starts in the final cell of the screen and runs past it.
TEST_F(ConsoleWriter, ObeysControlsThatAFixedTextOnlyShows) {
    const Outcome outcome = run([] {
        console_puts("\bXY\rZ\a\nab\bc\t");
        put_text_at(4, 78, "ab\ncd");
        put_text_at(25, 80, "lost");
    });
    EXPECT_EQ(outcome.last_screen.rows(1, 2), "ZY\nac○\n");
    EXPECT_EQ(outcome.last_screen.row(4, 78) + outcome.last_screen.row(5), "ab◙cd");
    EXPECT_EQ(outcome.last_screen.cursor, (Position{2, 4}));
    EXPECT_EQ(outcome.bells, 1);
}

// The window is rows 2 and 3, so the newline after "two" pushes "one" out. The look is taken while
// get_key waits; scrolling down then blanks row 2 and pushes "three" out, and the rows outside
// stay put.
TEST_F(ConsoleWriter, ScrollsOnlyItsWindow) {
    const Outcome outcome = run(
        [] {
            put_text_at(1, 1, "above");
            put_text_at(4, 1, "below");
            set_scroll_window(2, 3);
            set_cursor(2, 1);
            console_puts("one\ntwo\nthree");
            get_key();
            scroll_down(1, 2, 3);
        },
        "{Look} ");
    EXPECT_EQ(outcome.looks.at(0).rows(1, 4), "above\ntwo\nthree\nbelow\n");
    EXPECT_EQ(outcome.last_screen.rows(1, 4), "above\n\ntwo\nbelow\n");
}

TEST_F(ConsoleWriter, PicksAttributesForTheAdapter) {
    const std::tuple<Style, int, int> cases[] = {
        {Style::key, 0x1E, 0x78}, {Style::field, 0x1E, 0x70},    {Style::title, 0x1C, 0x70},
        {Style::red, 0x04, 0x01}, {Style::blinking, 0x8F, 0x8F}, {Style::comment, 0x09, 0x07},
    };
    for (const auto& [style, on_colour, on_monochrome] : cases) {
        for (const bool has_colour : {true, false}) {
            colour = has_colour;
            const Outcome outcome = run([shown = style] {
                console_puts(shown, "a");
                // Written without a style, to show that the style of the first text does not carry
                // over.
                console_puts("b");
            });
            EXPECT_EQ(outcome.last_screen.attribute(1, 1), colour ? on_colour : on_monochrome);
            EXPECT_EQ(outcome.last_screen.attribute(1, 2), 0x07);
        }
    }
}

TEST_F(ConsoleWriter, StartsInAnEightyColumnTextMode) {
    run([] {
        for (const auto& [found, used] : {std::pair(1, 2), {5, 2}, {7, 7}, {0x12, 0x12}}) {
            screen().video_mode = found;
            console_init();
            EXPECT_EQ(get_video_mode(), used);
        }
    });
}

// The comma and F1 are passed over before y, and x before the capital N, which also answers.
// wait_for_enter then ignores y and Escape until the last comma.
TEST_F(Questions, IgnoreEveryKeyThatIsNoAnswer) {
    EXPECT_TRUE(finished(run(
        [] {
            EXPECT_TRUE(ask_yes_no());
            EXPECT_FALSE(ask_yes_no());
            wait_for_enter();
        },
        ",{F1}yxNy{Esc},")));
}

TEST_F(LineEditor, TakesWhatItsKindOfFieldAllows) {
    struct Case {
        TypedLine (*field)(int, Unfinished);
        Unfinished unfinished;
        std::string keys;
        std::string text;
        Key ending;
        int bells;
    };
    // Fields are four characters wide. A backspace on an empty line rings, and a full line refuses
    // both a fifth character and Escape, hence two bells. Numbers are judged only when the line is
    // ended: a bad one is wiped without a bell and typed anew, as "1.2." and "-4" are before ".5"
    // is taken.
    const Case cases[] = {
        {edit_line, Unfinished::dropped, "{Back}ab{Back}c,", "ac", Key::enter, 1},
        {edit_line, Unfinished::dropped, "abcde{Esc},", "abcd", Key::enter, 2},
        {edit_line, Unfinished::dropped, "12{Esc}", "", Key::escape, 0},
        {edit_line, Unfinished::kept, "12{F1}", "12", Key::f1, 0},
        {edit_decimal, Unfinished::dropped, "1.2.,-4,.5,", ".5", Key::enter, 0},
        {edit_digits, Unfinished::dropped, "12a,1.,7,", "7", Key::enter, 0},
        {edit_digits, Unfinished::kept, "abc{Down}7{Down}", "7", Key::down, 0},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.keys);
        TypedLine line;
        const Outcome outcome =
            run([&] { line = expected.field(4, expected.unfinished); }, expected.keys);
        EXPECT_TRUE(finished(outcome));
        EXPECT_EQ(line.text, expected.text);
        EXPECT_EQ(line.ending, expected.ending);
        EXPECT_EQ(outcome.bells, expected.bells);
        // Only the line given up with Escape has no text, and its "12" is still on the screen.
        EXPECT_EQ(outcome.last_screen.row(1), expected.text.empty() ? "12" : expected.text);
    }
}

}  // namespace
}  // namespace faunarc::test
