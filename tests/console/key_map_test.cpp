// Terminal keys to the BIOS key codes of a PC keyboard.
#include <gtest/gtest.h>

#include "console/key_map.h"

namespace {

using console::NamedKey;
using console::TermKey;

// One table row: what labels a failure, key is the terminal input, and code is the expected 16-bit
// result.
struct KeyCase {
    const char* what;
    TermKey key;
    uint16_t code;
};

// Builders for the three kinds of TermKey: a plain character, that character with the Alt flag
// set, and a named key with no character.
TermKey ch(char32_t c) { return {NamedKey::none, c, false}; }
TermKey alt(char32_t c) { return {NamedKey::none, c, true}; }
TermKey named(NamedKey k) { return {k, 0, false}; }

TEST(KeyMap, TerminalKeysGiveTheCodesOfAPcKeyboard) {
    // Each code holds the scan code in its high byte and the character in its low byte: "a" gives
    // 0x1E61, scan 0x1E with 'a' 0x61, and Shift-A keeps 0x1E with 'A' 0x41. Alt and named keys
    // have a zero low byte, and characters beyond ASCII get scan 0 with their code page 437 byte,
    // as 0x0082 for e acute.
    const KeyCase cases[] = {
        {"a", ch('a'), 0x1E61},
        {"Shift-A", ch('A'), 0x1E41},
        {"p", ch('p'), 0x1970},
        {"1", ch('1'), 0x0231},
        {"Shift-1", ch('!'), 0x0221},
        {"Shift-=", ch('+'), 0x0D2B},
        {"-", ch('-'), 0x0C2D},
        {"Space", ch(' '), 0x3920},
        {"Enter", ch('\r'), 0x1C0D},
        {"Ctrl-Enter (line feed)", ch('\n'), 0x1C0A},
        {"Esc", ch(0x1B), 0x011B},
        {"Tab", ch('\t'), 0x0F09},
        {"Backspace as DEL", ch(0x7F), 0x0E08},
        {"Backspace as Ctrl-H", ch(0x08), 0x0E08},
        {"Ctrl-A", ch(0x01), 0x1E01},
        {"Ctrl-C", ch(0x03), 0x2E03},
        {"Ctrl-Z", ch(0x1A), 0x2C1A},
        {"Alt-A", alt('a'), 0x1E00},
        {"Alt-Shift-A", alt('A'), 0x1E00},
        {"Alt-X", alt('x'), 0x2D00},
        {"Alt-1", alt('1'), 0x7800},
        {"Alt-9", alt('9'), 0x8000},
        {"Alt-0", alt('0'), 0x8100},
        {"Alt--", alt('-'), 0x8200},
        {"Alt-=", alt('='), 0x8300},
        {"Alt-;", alt(';'), 0x2700},
        {"Up", named(NamedKey::up), 0x4800},
        {"Down", named(NamedKey::down), 0x5000},
        {"Left", named(NamedKey::left), 0x4B00},
        {"Right", named(NamedKey::right), 0x4D00},
        {"Home", named(NamedKey::home), 0x4700},
        {"End", named(NamedKey::end), 0x4F00},
        {"PgUp", named(NamedKey::page_up), 0x4900},
        {"PgDn", named(NamedKey::page_down), 0x5100},
        {"Insert", named(NamedKey::insert), 0x5200},
        {"Delete", named(NamedKey::del), 0x5300},
        {"Backspace key", named(NamedKey::backspace), 0x0E08},
        {"keypad Enter", named(NamedKey::keypad_enter), 0x1C0D},
        {"Shift-Tab", named(NamedKey::back_tab), 0x0F00},
        {"keypad +", named(NamedKey::keypad_plus), 0x4E2B},
        {"keypad -", named(NamedKey::keypad_minus), 0x4A2D},
        {"F1", named(NamedKey::f1), 0x3B00},
        {"F5", named(NamedKey::f5), 0x3F00},
        {"F10", named(NamedKey::f10), 0x4400},
        {"e acute, typed beyond ASCII", ch(U'\u00E9'), 0x0082},
        {"pound sign", ch(U'\u00A3'), 0x009C},
    };
    // ASSERT stops at the first key with no code, because the dereference below needs a value; the
    // label and the hex result name the failing row.
    for (const KeyCase& c : cases) {
        const auto code = console::bios_key(c.key);
        ASSERT_TRUE(code.has_value()) << c.what;
        EXPECT_EQ(*code, c.code) << c.what << std::hex << " gave " << *code;
    }
}

// A character outside code page 437, Alt with a non-ASCII character, and NamedKey::none must all
// give an empty optional rather than some code.
TEST(KeyMap, KeysAPcKeyboardCannotTypeGiveNothing) {
    EXPECT_FALSE(console::bios_key(ch(U'\u20AC')).has_value()); // euro sign: not in code page 437
    EXPECT_FALSE(console::bios_key(ch(U'\u4E2D')).has_value());
    EXPECT_FALSE(console::bios_key(alt(U'\u00E9')).has_value());
    EXPECT_FALSE(console::bios_key(named(NamedKey::none)).has_value());
}

} // namespace
