/*
 * Waits for keys while giving DOS its idle call, and folds ASCII lower case to upper case.
 */
#include "services/keyboard.h"

#include "pc/pc.h"

namespace services {

uint16_t wait_key() {
    uint16_t key;
    while (!pc::key_peek(&key)) pc::dos_idle();
    return pc::key_read();
}

uint16_t read_key_upper() {
    const uint16_t key = wait_key();
    return uint16_t((key & 0xFF00) | to_upper(uint8_t(key)));
}

uint8_t to_upper(uint8_t byte) {
    // Clearing bit 5 turns 'a' (61h) into 'A' (41h).
    return byte >= 'a' && byte <= 'z' ? uint8_t(byte & ~0x20) : byte;
}

} // namespace services
