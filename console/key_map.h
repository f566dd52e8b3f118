// Keys as a terminal reports them, and the BIOS key codes (scan code in the high byte,
// character in the low byte) that a PC keyboard gives for them. No terminal is needed to use
// these.
#pragma once
#include <cstdint>
#include <optional>

namespace console {

// The keys that a terminal reports by name rather than as a character.
enum class NamedKey : uint8_t {
    none, // the key is a character
    up, down, left, right, home, end, page_up, page_down, insert, del,
    backspace, keypad_enter, back_tab, keypad_plus, keypad_minus,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10,
};

struct TermKey {
    NamedKey named = NamedKey::none;
    char32_t ch = 0;  // with NamedKey::none: the character typed (control bytes included)
    bool alt = false; // typed with Alt (the terminal sent Esc before it)
};

// The BIOS key code of a terminal key, or nothing when a PC keyboard has no such key.
std::optional<uint16_t> bios_key(const TermKey& key);

} // namespace console
