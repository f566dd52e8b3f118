/*
 * Scans the DOS command tail for its first run of decimal digits and returns their value.
 */
#include "services/command_line.h"

#include "pc/pc.h"

namespace services {
namespace {

constexpr uint16_t command_tail = 0x81;

} // namespace

bool read_command_line_number(uint16_t* number) {
    uint16_t at = command_tail;
    uint8_t b;
    for (;;) {
        b = pc::near_read8(at);
        if (b < 0x20) return false;
        if (b >= '0' && b <= '9') break;
        at = uint16_t(at + 1);
    }
    uint16_t value = 0;
    while (b >= '0' && b <= '9') {
        // Overflow wraps silently: "70000" gives 70000 - 65536 = 4464.
        value = uint16_t(value * 10 + (b - '0'));
        at = uint16_t(at + 1);
        b = pc::near_read8(at);
    }
    *number = value;
    return true;
}

} // namespace services
