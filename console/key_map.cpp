#include "console/key_map.h"

#include <string_view>

#include "machine/cp437.h"
#include "machine/key_names.h"

namespace console {
namespace {

// The names by which machine/key_names knows the keys.
std::string_view key_name(NamedKey key) {
    switch (key) {
    case NamedKey::up: return "Up";
    case NamedKey::down: return "Down";
    case NamedKey::left: return "Left";
    case NamedKey::right: return "Right";
    case NamedKey::home: return "Home";
    case NamedKey::end: return "End";
    case NamedKey::page_up: return "PgUp";
    case NamedKey::page_down: return "PgDn";
    case NamedKey::insert: return "Insert";
    case NamedKey::del: return "Delete";
    case NamedKey::backspace: return "Backspace";
    case NamedKey::keypad_enter: return "Enter"; // service 00h gives the main Enter's code
    case NamedKey::keypad_plus: return "KP+";
    case NamedKey::keypad_minus: return "KP-";
    case NamedKey::f1: return "F1";
    case NamedKey::f2: return "F2";
    case NamedKey::f3: return "F3";
    case NamedKey::f4: return "F4";
    case NamedKey::f5: return "F5";
    case NamedKey::f6: return "F6";
    case NamedKey::f7: return "F7";
    case NamedKey::f8: return "F8";
    case NamedKey::f9: return "F9";
    case NamedKey::f10: return "F10";
    case NamedKey::none:
    case NamedKey::back_tab: break;
    }
    return {};
}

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
    if (key.named == NamedKey::back_tab) return 0x0F00; // Shift-Tab
    if (key.named != NamedKey::none) return machine::key_code(key_name(key.named));
    if (key.alt) return alt_key(key.ch);
    switch (key.ch) {
    case 0x7F: return machine::key_code("Backspace"); // what most terminals send for it
    case 0x0A: return 0x1C0A;                          // Ctrl-Enter
    default: break;
    }
    if (key.ch < 0x80) return machine::key_for_char(uint8_t(key.ch));
    // A character beyond ASCII that code page 437 has: a PC types it with Alt and the keypad
    // digits, which gives no scan code.
    if (auto byte = machine::cp437_from_unicode(key.ch)) return *byte;
    return std::nullopt;
}

} // namespace console
