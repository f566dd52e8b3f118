/*
 * Runs each case of the table at probe_cases through eval_argument and prints the value, the given
 * flag and the bytes read in hexadecimal to the colour text screen, then ends the program with
 * code 0. Each case's start is also stored in the argument_position field before reading.
 */
#include "tests/diskintro/expression_probe.h"

#include "diskintro/intro.h"
#include "pc/pc.h"

namespace intro_test {
namespace {

constexpr uint16_t screen = 0xB800;

// Writes the lowest nibble in the rightmost cell, in attribute 07h, and returns the cell after the
// digits and one blank.
uint16_t put_hex(uint16_t cell, uint16_t value, uint8_t digits) {
    for (uint8_t i = digits; i != 0; --i)
        pc::far_write16(screen, uint16_t(cell + 2 * (i - 1)),
                        uint16_t(0x0700 | "0123456789ABCDEF"[(value >> (4 * (digits - i))) & 0xF]));
    return uint16_t(cell + 2 * digits + 2);
}

} // namespace

void run_expression_probe() {
    uint16_t at = uint16_t(probe_cases + 2);
    const uint16_t count = pc::near_read16(probe_cases);
    for (uint16_t k = 0; k < count; ++k) {
        const uint8_t base = pc::near_read8(at), fallback = pc::near_read8(uint16_t(at + 1));
        const uint16_t start = uint16_t(at + 2);
        diskintro::set(diskintro::field::argument_position, start);
        uint16_t reading = start;
        const diskintro::Argument argument = diskintro::eval_argument(reading, base, fallback);
        // Two bytes per cell: for k = 27, row 2, column 40, so byte 400.
        uint16_t cell = uint16_t(2 * ((k % 25) * 80 + (k / 25) * 40));
        cell = put_hex(cell, argument.value, 4);
        cell = put_hex(cell, argument.given, 1);
        put_hex(cell, uint16_t(reading - start), 2);
        // Seeks the NUL from the argument's start, since the reading may stop short of it.
        at = start;
        while (pc::near_read8(at) != 0) at = uint16_t(at + 1);
        at = uint16_t(at + 1);
    }
    pc::dos_terminate(0);
}

} // namespace intro_test
