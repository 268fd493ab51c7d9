/*
 * Reads keys from the terminal and narrows them to the answers that a prompt accepts. The choosing
 * functions hide the cursor while they wait and pass over any other key without a sign.
 */
#include "console/keys.h"

#include <algorithm>

#include "console/text.h"
#include "console/video.h"
#include "platform/machine.h"

namespace faunarc {

bool key_ready() {
    return platform::machine().terminal.key_waiting();
}

Key get_key() {
    return platform::machine().terminal.read_key();
}

Key get_menu_key() {
    hide_cursor();
    const Key key = get_key();
    show_cursor();
    return key;
}

void flush_keys() {
    while (key_ready()) {
        get_key();
    }
}

bool is_one_of(Key key, std::initializer_list<Key> keys) {
    return std::ranges::find(keys, key) != keys.end();
}

char letter_of(Key key) {
    return upper_case(character_of(key));
}

Key choose_key(std::initializer_list<Key> keys) {
    for (;;) {
        const Key typed = get_menu_key();
        // Letters are compared in upper case, so the list must name them that way; keys that are
        // not printable are compared as typed.
        if (const Key key = is_printable(typed) ? key_for(letter_of(typed)) : typed;
            is_one_of(key, keys)) {
            return key;
        }
    }
}

char choose_letter(std::string_view letters) {
    for (;;) {
        if (const char letter = letter_of(get_menu_key());
            letters.find(letter) != std::string_view::npos) {
            return letter;
        }
    }
}

void wait_for_enter() {
    while (get_key() != Key::enter) {
    }
}

bool ask_yes_no() {
    return choose_letter("YN") == 'Y';
}

bool pause_or_escape() {
    if (!key_ready()) {
        return false;
    }
    if (get_key() == Key::escape) {
        return true;
    }
    // Any key but escape pauses. This read waits for the key that resumes, and the flush drops
    // what was typed after it, lest it count as the next pause.
    get_key();
    flush_keys();
    return false;
}

}  // namespace faunarc
