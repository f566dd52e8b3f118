/*
 * Fills and copies text-page cells one 16-bit far store at a time, with offsets stepping by 2 and
 * wrapping at 16 bits; a zero count writes nothing.
 */
#include "services/text_page.h"

#include "pc/pc.h"

namespace services {

uint16_t put_cells(uint16_t segment, uint16_t cell, uint8_t ch, uint8_t attribute, uint16_t count) {
    // The attribute goes in the high byte and the character in the low byte, so the store puts the
    // character byte first.
    const uint16_t value = uint16_t(uint16_t(attribute) << 8 | ch);
    for (; count != 0; --count) {
        pc::far_write16(segment, cell, value);
        cell = uint16_t(cell + 2);
    }
    return cell;
}

void copy_cells(uint16_t from_segment, uint16_t from, uint16_t to_segment, uint16_t to, uint16_t count) {
    for (; count != 0; --count) {
        pc::far_write16(to_segment, to, pc::far_read16(from_segment, from));
        from = uint16_t(from + 2);
        to = uint16_t(to + 2);
    }
}

} // namespace services
