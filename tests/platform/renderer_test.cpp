/*
 * Checks that the renderer sends output only for cells that have changed, and that no byte value
 * is shown as a control character.
 */
#include "platform/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/code_page.h"

namespace faunarc::platform {
namespace {

TEST(Renderer, SendsOnlyWhatHasChanged) {
    Renderer renderer(true);
    Screen screen;
    renderer.changes_to(screen);
    EXPECT_EQ(renderer.changes_to(screen), "");

    // Attribute 0x1E is foreground 14, bright yellow, on background 1, blue; hence 93 and 44 in
    // the sequence.
    screen.cells[cell_number({25, 80})] = {'\xDA', 0x1E};
    EXPECT_EQ(renderer.changes_to(screen), "\x1b[?25l\x1b[25;80H\x1b[0;93;44m┌\x1b[1;1H\x1b[?25h");
}

TEST(Renderer, ShowsNoByteAsAControl) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string_view shown = glyph(static_cast<char>(byte));
        const bool is_c0 = std::ranges::any_of(
            shown, [](unsigned char part) { return part < ' ' || part == 0x7F; });
        // UTF-8 writes U+0080 to U+009F as C2 80 to C2 9F.
        const bool is_c1 = shown >= "\xC2\x80" && shown <= "\xC2\x9F";
        EXPECT_FALSE(shown.empty() || is_c0 || is_c1) << byte;
    }
}

}  // namespace
}  // namespace faunarc::platform
