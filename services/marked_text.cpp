#include "services/marked_text.h"


namespace services {

uint8_t hex_digit_value(uint8_t byte) {
    const uint8_t digit = uint8_t(byte - '0');
    if (digit <= 9) return digit;
    const uint8_t letter = uint8_t((byte | 0x20) - 'a'); // 0-5 for 'A'-'F' and 'a'-'f' alone
    if (letter <= 5) return uint8_t(letter + 10);
    return no_hex_digit;
}

} // namespace services
