// Keys by name, with the codes a PC keyboard with the US layout gives them (machine/key_codes.h).
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "machine/key_codes.h"

namespace machine {

// One key by name: Up Down Left Right PgUp PgDn Home End Insert Delete Enter Esc Space Tab
// Backspace F1-F10 KP+ KP- Ctrl-Break (0000h, for which the machine raises 1Bh), Ctrl-X and
// Alt-X for a letter X, or any single printable character: an ASCII one as its key (shifted
// where the character needs it), one of code page 437 beyond ASCII (é, ü, £, written in UTF-8)
// as that byte with no scan code, as Alt and the keypad digits type it. Key scripts take mouse
// and clock steps besides (machine/key_script.h). Names of more than one character are matched
// without regard to case. Throws std::invalid_argument naming an unknown name.
uint16_t key_code(std::string_view name);
// The names of a text that separates them by blanks (spaces, tabs, line ends), in order.
std::vector<std::string_view> split_key_names(std::string_view names);
// Key names separated by blanks ("Down Down Enter Esc").
std::vector<uint16_t> key_codes(std::string_view names);

} // namespace machine
