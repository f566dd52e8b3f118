// Keys by name, as a PC keyboard with the US layout gives them to BIOS keyboard service 00h:
// scan code in the high byte, character in the low byte (0 for keys that have none).
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace machine {

// One key by name: Up Down Left Right PgUp PgDn Home End Insert Delete Enter Esc Space Tab
// Backspace F1-F10 KP+ KP- Ctrl-Break (0000h, for which the machine raises 1Bh), Ctrl-X and
// Alt-X for a letter X, or any single printable character: an ASCII one as its key (shifted
// where the character needs it), one of code page 437 beyond ASCII (é, ü, £, written in UTF-8)
// as that byte with no scan code, as Alt and the keypad digits type it. Key scripts take mouse
// and clock steps besides (machine/key_script.h). Names of more than one character are matched
// without regard to case. Throws std::invalid_argument naming an unknown name.
uint16_t key_code(std::string_view name);
// Key names separated by blanks ("Down Down Enter Esc").
std::vector<uint16_t> key_codes(std::string_view names);

// The US layout: the scan code of the key that types a printable ASCII character (0x20-0x7E).
std::optional<uint8_t> us_scan_code(char ch);
// The key code that typing `ch` gives: printable ASCII, and the control characters a keyboard
// types (Enter 0Dh, Tab 09h, Backspace 08h, Esc 1Bh, and Ctrl with a letter, 01h-1Ah).
std::optional<uint16_t> key_for_char(uint8_t ch);

} // namespace machine
