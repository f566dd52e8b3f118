// Keys for the readers: a key is the BIOS key word, scan code in the high byte and character
// (0 for keys that have none) in the low byte. Characters are compared only after to_upper.
#pragma once
#include <stdint.h>

namespace services {

// Waits for a key, giving DOS its idle call on every empty poll, and takes it from the buffer.
uint16_t wait_key();
// wait_key, with the character folded to upper case; the scan code stays.
uint16_t read_key_upper();
// 'a'-'z' become 'A'-'Z'; every other byte comes back unchanged.
uint8_t to_upper(uint8_t byte);

inline constexpr uint8_t scan_code(uint16_t key) { return uint8_t(key >> 8); }

inline constexpr uint8_t scan_esc = 0x01;
inline constexpr uint8_t scan_a = 0x1E;

// The other keys the readers know, by BIOS scan code.
namespace scan {
inline constexpr uint8_t minus = 0x0C;  // the main keyboard's - and _
inline constexpr uint8_t equals = 0x0D; // the main keyboard's = and +
inline constexpr uint8_t p = 0x19;
inline constexpr uint8_t enter = 0x1C;
inline constexpr uint8_t f = 0x21;
inline constexpr uint8_t c = 0x2E;
inline constexpr uint8_t n = 0x31;
inline constexpr uint8_t home = 0x47;
inline constexpr uint8_t up = 0x48;
inline constexpr uint8_t page_up = 0x49;
inline constexpr uint8_t keypad_minus = 0x4A;
inline constexpr uint8_t left = 0x4B;
inline constexpr uint8_t right = 0x4D;
inline constexpr uint8_t keypad_plus = 0x4E;
inline constexpr uint8_t end = 0x4F;
inline constexpr uint8_t down = 0x50;
inline constexpr uint8_t page_down = 0x51;
} // namespace scan

} // namespace services
