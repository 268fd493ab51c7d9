/*
 * Reads typed lines key by key and echoes them through the console writer. edit_line does the
 * reading, and the numeric variants run it repeatedly from a saved cursor position until its text
 * passes their check.
 */
#include "console/line_editor.h"

#include "console/console.h"
#include "console/keys.h"
#include "console/text.h"
#include "console/video.h"
#include "console/waiting.h"

namespace faunarc {

TypedLine edit_line(int max_length, Unfinished unfinished) {
    std::string text;
    for (;;) {
        const Key key = get_key();
        if (key == Key::enter) {
            return {text, key};
        }
        if (key == Key::backspace && !text.empty()) {
            text.pop_back();
            // A backspace only moves the cursor, so a blank is written over the character and the
            // cursor moved back again.
            console_puts("\b \b");
        } else if (key == Key::backspace || std::ssize(text) >= max_length) {
            // The length is tested before the kind of key, so in a full field even Esc only rings.
            ring_bells();
        } else if (is_printable(key)) {
            text += character_of(key);
            console_putc(text.back());
        } else {
            return {unfinished == Unfinished::kept ? text : "", key};
        }
    }
}

TypedLine edit_decimal(int max_length, Unfinished unfinished) {
    save_cursor();
    for (;;) {
        restore_cursor();
        clear_line_from(get_cursor());
        // Empty text passes, so Esc with the text dropped ends the loop.
        if (TypedLine line = edit_line(max_length, unfinished); is_decimal(line.text)) {
            return line;
        }
    }
}

TypedLine edit_digits(int max_length, Unfinished unfinished) {
    save_cursor();
    for (;;) {
        TypedLine line = edit_line(max_length, unfinished);
        restore_cursor();
        if (is_digits(line.text)) {
            return line;
        }
        fill_blanks(max_length, console().writer.attribute);
    }
}

}  // namespace faunarc
