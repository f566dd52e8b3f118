#include "console/key_map.h"

#include "machine/cp437.h"
#include "machine/key_codes.h"

namespace console {
namespace {

// The PC key of each key that a terminal reports by name.
struct NamedKeyCode {
    NamedKey key;
    uint16_t code;
};

constexpr NamedKeyCode named_key_codes[] = {
    {NamedKey::up, machine::keys::up},
    {NamedKey::down, machine::keys::down},
    {NamedKey::left, machine::keys::left},
    {NamedKey::right, machine::keys::right},
    {NamedKey::home, machine::keys::home},
    {NamedKey::end, machine::keys::end},
    {NamedKey::page_up, machine::keys::page_up},
    {NamedKey::page_down, machine::keys::page_down},
    {NamedKey::insert, machine::keys::insert},
    {NamedKey::del, machine::keys::del},
    {NamedKey::backspace, machine::keys::backspace},
    {NamedKey::keypad_enter, machine::keys::enter}, // service 00h gives the main Enter's code
    {NamedKey::back_tab, machine::keys::back_tab},
    {NamedKey::keypad_plus, machine::keys::keypad_plus},
    {NamedKey::keypad_minus, machine::keys::keypad_minus},
    {NamedKey::f1, machine::keys::f1},
    {NamedKey::f2, machine::keys::f2},
    {NamedKey::f3, machine::keys::f3},
    {NamedKey::f4, machine::keys::f4},
    {NamedKey::f5, machine::keys::f5},
    {NamedKey::f6, machine::keys::f6},
    {NamedKey::f7, machine::keys::f7},
    {NamedKey::f8, machine::keys::f8},
    {NamedKey::f9, machine::keys::f9},
    {NamedKey::f10, machine::keys::f10},
};

// Alt with a character: the key's scan code without a character; the digit row and its two
// neighbours have scan codes of their own with Alt (Alt-1 78h ... Alt-0 81h, Alt-- 82h, Alt-= 83h).
std::optional<uint16_t> alt_key(char32_t ch) {
    if (ch >= '1' && ch <= '9') return uint16_t((0x78 + ch - '1') << 8);
    switch (ch) {
    case '0': return 0x8100;
    case '-': return 0x8200;
    case '=': return 0x8300;
    default: break;
    }
    if (ch > 0x20 && ch < 0x7F)
        if (auto scan = machine::us_scan_code(char(ch))) return uint16_t(*scan << 8);
    return std::nullopt;
}

} // namespace

std::optional<uint16_t> bios_key(const TermKey& key) {
    if (key.named != NamedKey::none) {
        for (const NamedKeyCode& named : named_key_codes)
            if (named.key == key.named) return named.code;
        return std::nullopt;
    }
    if (key.alt) return alt_key(key.ch);
    switch (key.ch) {
    case 0x7F: return machine::keys::backspace; // what most terminals send for it
    case 0x0A: return machine::keys::ctrl_enter;
    default: break;
    }
    if (key.ch < 0x80) return machine::key_for_char(uint8_t(key.ch));
    // A character beyond ASCII that code page 437 has: a PC types it with Alt and the keypad
    // digits, which gives no scan code.
    if (auto byte = machine::cp437_from_unicode(key.ch)) return *byte;
    return std::nullopt;
}

} // namespace console
