// Writers of marked text: NUL-terminated CP437 strings whose only markup is the '#' code
// ("#B" bright, "#F" blink, "#0"-"#9" an entry of the colour table; the code letter is folded
// to upper case). Every other byte takes one cell, control bytes, '~' and 0xE0-0xE8 included.
// Cells go rightwards from the start cell and past column 79 onto the next row; cells not
// reached keep what they held.
#pragma once
#include <stdint.h>

#include "pc/pc.h"
#include "services/keyboard.h"
#include "services/reader_layout.h"
#include "services/text_page.h"

namespace services {

// Where a writer stopped: the first byte not read (past the NUL when the NUL ended the text),
// the cell after the last cell written and the attribute in force, so that callers can chain.
struct TextEnd {
    uint16_t next;
    uint16_t cell;
    uint8_t attribute;
};

// Where write_marked_block stopped: the block's end mark and the attribute in force.
struct BlockEnd {
    uint16_t end_mark;
    uint8_t attribute;
};

// Applies the code letter or digit c of a '#' code to the attribute. False when c is no code:
// the '#' then takes no cell and c is shown as it was read.
template <class L> bool apply_hash_code(uint8_t c, uint8_t& attribute) {
    const uint8_t f = to_upper(c);
    if (f == 'B') {
        attribute |= 0x08;
    } else if (f == 'F') {
        attribute |= 0x80;
    } else if (f >= '0' && f <= '9') {
        attribute = colour<L>(uint8_t(f - '0'));
    } else {
        return false;
    }
    return true;
}

// Writes text from cell in the given attribute until its NUL or until budget cells are
// written; the byte after the last cell is not read. A '#' right before the NUL takes no cell
// and the NUL still ends the text. A budget of 0 writes and reads nothing.
template <class L>
TextEnd write_marked_text_limited(uint16_t text, uint16_t cell, uint8_t attribute, uint16_t budget) {
    const uint16_t segment = text_segment<L>();
    while (budget != 0) {
        uint8_t b = pc::near_read8(text++);
        if (b == 0) break;
        if (b == '#') {
            const uint8_t c = pc::near_read8(text);
            if (c == 0) continue; // the NUL is read as the end on the next pass
            ++text;
            if (apply_hash_code<L>(c, attribute)) continue;
            b = c;
        }
        cell = put_cells(segment, cell, b, attribute, 1);
        --budget;
    }
    return {text, cell, attribute};
}

template <class L> TextEnd write_marked_text(uint16_t text, uint16_t cell, uint8_t attribute) {
    return write_marked_text_limited<L>(text, cell, attribute, 80);
}

// Writes text so that its last byte lands on the given cell when it holds no codes: it starts
// (byte length - 1) cells to the left, each code byte counted as a cell.
template <class L> TextEnd write_right_aligned(uint16_t text, uint16_t last_cell, uint8_t attribute) {
    uint16_t length = 0;
    while (pc::near_read8(uint16_t(text + length)) != 0) ++length;
    return write_marked_text<L>(text, uint16_t(last_cell - 2 * (length - 1)), attribute);
}

// Draws a text block: its row strings one below the other from the given cell (moved back to
// a character byte when odd), each in the attribute the one before left in force, up to the
// empty string that ends the block. The first row string is drawn before any test.
template <class L> BlockEnd write_marked_block(uint16_t block, uint16_t cell, uint8_t attribute) {
    uint16_t row = uint16_t(cell & 0xFFFE);
    for (;;) {
        const TextEnd end = write_marked_text<L>(block, row, attribute);
        block = end.next;
        attribute = end.attribute;
        row = uint16_t(row + 160);
        if (pc::near_read8(block) == 0) return {block, attribute};
    }
}

} // namespace services
