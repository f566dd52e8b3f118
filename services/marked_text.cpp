#include "services/marked_text.h"

#include "services/keyboard.h"

namespace services {

uint8_t hex_digit_value(uint8_t byte) {
    const uint8_t f = to_upper(byte);
    if (f >= '0' && f <= '9') return uint8_t(f - '0');
    if (f >= 'A' && f <= 'F') return uint8_t(f - 'A' + 10);
    return no_hex_digit;
}

} // namespace services
