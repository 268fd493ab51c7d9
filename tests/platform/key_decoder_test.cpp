/*
 * Feeds byte strings to the key decoder and compares the keys that come out with those expected.
 * keys_in decodes until no byte is left, so a sequence cut too short or too long shows in its
 * list.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace faunarc::platform {
namespace {

std::vector<Key> keys_in(std::string_view bytes) {
    std::vector<Key> keys;
    while (!bytes.empty()) {
        // The argument of value_or is evaluated even when decode_key succeeds, so
        // decode_unfinished_key must bear any bytes that are not empty. The loop ends only if each
        // length is at least 1.
        const DecodedKey decoded = decode_key(bytes).value_or(decode_unfinished_key(bytes));
        keys.push_back(decoded.key);
        bytes.remove_prefix(decoded.length);
    }
    return keys;
}

TEST(KeyDecoder, KnowsEachKeyInTheFormsOfTheUsualTerminals) {
    const std::pair<int, std::vector<std::string>> forms[] = {
        {8, {"\x7f", "\b"}},
        {13, {"\r", "\n", "\x1bOM"}},
        {27, {"\x1b"}},
        {130, {"é"}},
        {315, {"\x1bOP", "\x1b[11~", "\x1b[[A"}},
        {316, {"\x1bOQ", "\x1b[12~", "\x1b[[B"}},
        {317, {"\x1bOR", "\x1b[13~", "\x1b[[C"}},
        {318, {"\x1bOS", "\x1b[14~", "\x1b[[D"}},
        {327, {"\x1b[H", "\x1bOH", "\x1b[1~", "\x1b[7~"}},
        {328, {"\x1b[A", "\x1bOA"}},
        {336, {"\x1b[B", "\x1bOB"}},
        {338, {"\x1b[2~"}},
        {339, {"\x1b[3~"}},
    };
    for (const auto& [code, sequences] : forms) {
        for (const std::string& bytes : sequences) {
            // The x must come out as a key of its own; a decoder that took a byte too many would
            // swallow it.
            EXPECT_EQ(keys_in(bytes + "x"), std::vector({static_cast<Key>(code), key_for('x')}))
                << testing::PrintToString(bytes);
        }
    }
}

// Esc ends data entry, so no other key may ever look like Esc followed by text.
TEST(KeyDecoder, TakesAnyOtherKeyAsOneKeyWithoutMeaning) {
    for (const std::string bytes : {"\x1b[5~", "\x1b[15~", "\x1b[1;5C", "\x1b[[E", "\x1b[2$",
                                    "\x1bOc", "\x1bO2P", "€", "🦴"}) {
        EXPECT_EQ(keys_in(bytes + "x"), std::vector({Key::other, key_for('x')}))
            << testing::PrintToString(bytes);
    }
    EXPECT_EQ(keys_in("\x1b[1;"), std::vector{Key::other});
    // The return breaks the sequence off: the three bytes before it count as one key, and it is
    // still Enter.
    EXPECT_EQ(keys_in("\x1b[1\r"), std::vector({Key::other, Key::enter}));
    EXPECT_EQ(keys_in("\x1b\x1b[A"), std::vector({Key::escape, Key::up}));
}

TEST(KeyDecoder, WaitsForTheRestOfAKeyThatHasBegun) {
    // A lone Esc waits too, since it may begin a longer sequence. The last string is two of the
    // three bytes of €.
    for (const std::string bytes : {"\x1b", "\x1b[", "\x1b[1", "\x1b[[", "\x1bO", "\xE2\x82"}) {
        EXPECT_FALSE(decode_key(bytes)) << testing::PrintToString(bytes);
    }
}

}  // namespace
}  // namespace faunarc::platform
