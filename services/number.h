// Unsigned numbers in decimal on the text page.
#pragma once
#include <stdint.h>

#include "pc/pc.h"
#include "services/marked_text.h"
#include "services/reader_layout.h"

namespace services {

// Writes value with its last digit on the given cell, going left, character bytes only (every
// cell keeps its attribute; nothing left of the number is erased). Gives back the cell just
// left of the first digit.
template <class L> uint16_t write_number(uint16_t value, uint16_t cell) {
    const uint16_t segment = text_segment<L>();
    do {
        pc::far_write8(segment, cell, uint8_t('0' + value % 10));
        value = uint16_t(value / 10);
        cell = uint16_t(cell - 2);
    } while (value != 0);
    return cell;
}

// A number on a border with its label in front: a blank on `cell` (character only), the
// number with its last digit on the cell to its left, and the label right-aligned so that it
// ends just left of the number's first digit, in colours[0], the colour of the frame it sits on.
template <class L> TextEnd write_labelled_number(uint16_t cell, uint16_t number, uint16_t label) {
    pc::far_write8(text_segment<L>(), cell, ' ');
    return write_right_aligned<L>(label, write_number<L>(number, uint16_t(cell - 2)), colour<L>(0));
}

} // namespace services
