// Writers of marked text: NUL-terminated CP437 strings with in-band markup, written from a
// start cell rightwards and past column 79 onto the next row; cells not reached keep what they
// held. The markup, in full (document lines):
//   0xE1-0xE8        1-8 blanks
//   0xE0, c          (c - 0x30) mod 256 blanks
//   '#', c           c folded to upper case: 'B' bright, 'F' blink, '0'-'9' an entry of the
//                    colour table; any other c is shown as it was read, and the '#' takes no cell
//   '~', x, y        attribute = 16 * value(y) + value(x) when both are hexadecimal digits;
//                    otherwise the '~' is shown and reading goes on with x
// Every other byte, control bytes included, takes one cell with its CP437 glyph.
//
// Document lines always take the whole markup. The readers' short texts (titles, status texts,
// labels, text blocks) are written in the reader's own style, the layout's text_style:
#pragma once
#include <stdint.h>

#include "pc/pc.h"
#include "services/reader_layout.h"
#include "services/text_page.h"

namespace services {

// The whole markup is 0, so that a pen (make_pen) in it carries no style bits to set.
enum class TextStyle : uint8_t {
    // The roll's: the whole markup; a text block ends at its end mark, which is looked for
    // before every row string, the first included, and starts on the cell given; a
    // right-aligned label has no cell limit.
    whole_markup,
    // The book's: '#' codes alone (blank-run bytes and '~' are shown as characters); a text
    // block's first row string is drawn before any test for the end mark, from a character
    // cell (an odd start offset moves back one byte).
    hash_codes,
};

// Where a writer stopped: the first byte not read (past the NUL when the NUL ended the text),
// the cell after the last cell written, the attribute in force and the cells left of the
// budget, so that callers can chain.
struct TextEnd {
    uint16_t next;
    uint16_t cell;
    uint8_t attribute;
    uint16_t budget;
};

// Where write_marked_block stopped: the block's end mark and the attribute in force.
struct BlockEnd {
    uint16_t end_mark;
    uint8_t attribute;
};

// A budget that no text of a segment can spend: the roll's title and status text.
inline constexpr uint16_t no_cell_limit = 0xFFFF;
// The budget of write_marked_text: a short text or a row of a text block takes at most a
// screen row's cells.
inline constexpr uint16_t marked_text_budget = 80;

inline constexpr uint8_t no_hex_digit = 0xFF;

// '0'-'9' give 0-9, 'A'-'F' and 'a'-'f' give 10-15; every other byte gives no_hex_digit.
uint8_t hex_digit_value(uint8_t byte);

// Applies the code letter or digit c of a '#' code to the attribute. False when c is no code:
// the '#' then takes no cell and c is shown as it was read.
template <class L> bool apply_hash_code(uint8_t c, uint8_t& attribute) {
    const uint8_t folded = uint8_t(c | 0x20); // 'b' for 'B' and 'b' alone, 'f' for 'F' and 'f'
    const uint8_t digit = uint8_t(c - '0');
    if (folded == 'b') {
        attribute |= 0x08;
    } else if (folded == 'f') {
        attribute |= 0x80;
    } else if (digit <= 9) {
        attribute = colour<L>(digit);
    } else {
        return false;
    }
    return true;
}

// The attribute in the low byte, the style in the next, the budget in the high half.
inline constexpr uint32_t make_pen(uint8_t attribute, uint16_t budget, TextStyle style) {
    return uint32_t(budget) << 16 | uint32_t(style) << 8 | attribute;
}

// Writes text from cell in the given attribute until its NUL or until budget cells are
// written; the byte after the last cell is not read, and a blank run is cut at the budget's
// end. A '#' or 0xE0 right before the NUL takes no cell and the NUL still ends the text. A
// budget of 0 writes and reads nothing. The style is an argument, not a template parameter:
// the book writes in both, and one routine serves them. The attribute, the style and the
// budget come as one pen (see make_pen), which keeps the routine at three register arguments.
template <class L> TextEnd write_text(uint16_t text, uint16_t cell, uint32_t pen) {
    uint8_t attribute = uint8_t(pen);
    // A reader whose own style is the whole markup writes nothing in the other.
    const bool whole =
        L::text_style == TextStyle::whole_markup || TextStyle(uint8_t(pen >> 8)) == TextStyle::whole_markup;
    uint16_t budget = uint16_t(pen >> 16);
    const uint16_t segment = text_segment<L>();
    while (budget != 0) {
        const uint8_t b = pc::near_read8(text++);
        if (b == 0) break;
        uint8_t ch = ' ';
        uint16_t count = 1;
        if (whole && b == 0xE0) {
            const uint8_t c = pc::near_read8(text);
            if (c == 0) continue; // the NUL is read as the end on the next pass
            ++text;
            count = uint8_t(c - 0x30);
        } else if (whole && b >= 0xE1 && b <= 0xE8) {
            count = uint8_t(b - 0xE0);
        } else {
            ch = b;
            if (b == '#') {
                const uint8_t c = pc::near_read8(text);
                if (c == 0) continue;
                ++text;
                if (apply_hash_code<L>(c, attribute)) continue;
                ch = c;
            } else if (whole && b == '~') {
                const uint8_t x = hex_digit_value(pc::near_read8(text));
                if (x != no_hex_digit) {
                    const uint8_t y = hex_digit_value(pc::near_read8(uint16_t(text + 1)));
                    if (y != no_hex_digit) {
                        text = uint16_t(text + 2);
                        attribute = uint8_t(y << 4 | x);
                        continue;
                    }
                }
            }
        }
        if (count > budget) count = budget;
        cell = put_cells(segment, cell, ch, attribute, count);
        budget = uint16_t(budget - count);
    }
    return {text, cell, attribute, budget};
}

// A short text of the reader, in its own style.
template <class L>
TextEnd write_marked_text_limited(uint16_t text, uint16_t cell, uint8_t attribute, uint16_t budget) {
    return write_text<L>(text, cell, make_pen(attribute, budget, L::text_style));
}

template <class L> TextEnd write_marked_text(uint16_t text, uint16_t cell, uint8_t attribute) {
    return write_marked_text_limited<L>(text, cell, attribute, marked_text_budget);
}

// Writes text so that its last byte lands on the given cell when it holds no codes: it starts
// (byte length - 1) cells to the left, each code byte counted as a cell. In the book's style it
// takes 80 cells at most; in the roll's, like the roll's title, it has no cell limit.
template <class L> TextEnd write_right_aligned(uint16_t text, uint16_t last_cell, uint8_t attribute) {
    uint16_t length = 0;
    while (pc::near_read8(uint16_t(text + length)) != 0) ++length;
    const uint16_t start = uint16_t(last_cell - 2 * (length - 1));
    if constexpr (L::text_style == TextStyle::whole_markup)
        return write_marked_text_limited<L>(text, start, attribute, no_cell_limit);
    else
        return write_marked_text<L>(text, start, attribute);
}

// Draws a text block: its row strings one below the other from the given cell, each with a
// budget of 80 cells in the attribute the one before left in force, up to the empty string
// that ends the block (see TextStyle for where the two readers' blocks differ).
template <class L> BlockEnd write_marked_block(uint16_t block, uint16_t cell, uint8_t attribute) {
    constexpr bool whole = L::text_style == TextStyle::whole_markup;
    uint16_t row = whole ? cell : uint16_t(cell & 0xFFFE);
    for (bool first = true;; first = false) {
        if ((whole || !first) && pc::near_read8(block) == 0) return {block, attribute};
        const TextEnd end = write_marked_text<L>(block, row, attribute);
        block = end.next;
        attribute = end.attribute;
        row = uint16_t(row + 160);
    }
}

} // namespace services
