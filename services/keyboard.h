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

} // namespace services
