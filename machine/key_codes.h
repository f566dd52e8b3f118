// The key codes of a PC keyboard with the US layout, as BIOS keyboard service 00h gives them:
// scan code in the high byte, character in the low byte (0 for a key that types none).
#pragma once
#include <cstdint>
#include <optional>

namespace machine {

// The keys that are known by what they do rather than by the character they type.
namespace keys {
inline constexpr uint16_t up = 0x4800, down = 0x5000, left = 0x4B00, right = 0x4D00;
inline constexpr uint16_t page_up = 0x4900, page_down = 0x5100, home = 0x4700, end = 0x4F00;
inline constexpr uint16_t insert = 0x5200, del = 0x5300;
inline constexpr uint16_t enter = 0x1C0D, esc = 0x011B, space = 0x3920, tab = 0x0F09, backspace = 0x0E08;
inline constexpr uint16_t back_tab = 0x0F00;   // Shift-Tab
inline constexpr uint16_t ctrl_enter = 0x1C0A;
inline constexpr uint16_t keypad_plus = 0x4E2B, keypad_minus = 0x4A2D;
inline constexpr uint16_t ctrl_break = 0x0000; // the machine raises 1Bh for it
inline constexpr uint16_t f1 = 0x3B00, f2 = 0x3C00, f3 = 0x3D00, f4 = 0x3E00, f5 = 0x3F00;
inline constexpr uint16_t f6 = 0x4000, f7 = 0x4100, f8 = 0x4200, f9 = 0x4300, f10 = 0x4400;
} // namespace keys

// The scan code of the key that types a printable ASCII character (0x20-0x7E).
std::optional<uint8_t> us_scan_code(char ch);
// The key code that typing `ch` gives: printable ASCII, and the control characters a keyboard
// types (Enter 0Dh, Tab 09h, Backspace 08h, Esc 1Bh, and Ctrl with a letter, 01h-1Ah).
std::optional<uint16_t> key_for_char(uint8_t ch);

} // namespace machine
