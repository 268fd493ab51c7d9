#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/key.h"

namespace faunarc {

/// Whether a key is waiting; it stays where it is.
bool key_ready();

/// Waits for a key and takes it.
Key get_key();

/// The same with the cursor hidden, as menus wait.
Key get_menu_key();

/// Throws away every waiting key.
void flush_keys();

bool is_one_of(Key key, std::initializer_list<Key> keys);

/// The character of a printable key in upper case, and NUL for any other key.
char letter_of(Key key);

/// Waits, cursor hidden, for one of the keys, and ignores all others. A letter is named in upper
/// case and accepted in either.
Key choose_key(std::initializer_list<Key> keys);
char choose_letter(std::string_view letters);

void wait_for_enter();

/// Reads keys until Y or N comes, in either case.
bool ask_yes_no();

/// Polled by long listings: true when Esc was pressed. Any other key pauses until the next one.
bool pause_or_escape();

}  // namespace faunarc
