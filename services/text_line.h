// The document line renderer. A document line is NUL-terminated CP437 text with markup:
//   0xE1-0xE8        1-8 blanks
//   0xE0, c          (c - 0x30) mod 256 blanks
//   '#', c           the code of the marked-text writers (bright, blink, colour table entry)
//   '~', x, y        attribute = 16 * value(y) + value(x) when both are hexadecimal digits;
//                    otherwise the '~' is shown and reading goes on with x
// Every other byte, control bytes included, takes one cell with its CP437 glyph.
#pragma once
#include <stdint.h>

#include "pc/pc.h"
#include "services/marked_text.h"
#include "services/reader_layout.h"
#include "services/text_page.h"

namespace services {

inline constexpr uint8_t no_hex_digit = 0xFF;

// '0'-'9' give 0-9, 'A'-'F' and 'a'-'f' give 10-15; every other byte gives no_hex_digit.
uint8_t hex_digit_value(uint8_t byte);

// Where the renderer stopped: the next line (past the NUL) and the start cell of the next row.
struct LineEnd {
    uint16_t next;
    uint16_t row_start;
};

// Draws one line into one row of text_width cells from row_start, starting in colours[1] and
// filling the rest of the row with blanks in the attribute in force. The row ends when its
// cells are spent, by a character or by a blank run (a run is cut at the row's end); the bytes
// behind are then not read. A '#' or 0xE0 right before the NUL shows nothing and the NUL still
// ends the line.
template <class L> LineEnd render_text_line(uint16_t line, uint16_t row_start) {
    const uint16_t segment = text_segment<L>();
    uint16_t budget = pc::near_read16(L::text_width());
    uint8_t attribute = colour<L>(1);
    uint16_t cell = row_start;
    while (budget != 0) {
        const uint8_t b = pc::near_read8(line++);
        uint8_t ch = ' ';
        uint16_t count;
        if (b == 0) {
            count = budget;
        } else if (b == 0xE0) {
            const uint8_t c = pc::near_read8(line);
            if (c == 0) continue;
            ++line;
            count = uint8_t(c - 0x30);
        } else if (b >= 0xE1 && b <= 0xE8) {
            count = uint8_t(b - 0xE0);
        } else {
            ch = b;
            count = 1;
            if (b == '#') {
                const uint8_t c = pc::near_read8(line);
                if (c == 0) continue;
                ++line;
                if (apply_hash_code<L>(c, attribute)) continue;
                ch = c;
            } else if (b == '~') {
                const uint8_t x = hex_digit_value(pc::near_read8(line));
                if (x != no_hex_digit) {
                    const uint8_t y = hex_digit_value(pc::near_read8(uint16_t(line + 1)));
                    if (y != no_hex_digit) {
                        line = uint16_t(line + 2);
                        attribute = uint8_t(y << 4 | x);
                        continue;
                    }
                }
            }
        }
        if (count > budget) count = budget;
        cell = put_cells(segment, cell, ch, attribute, count);
        budget = uint16_t(budget - count); // the NUL's blanks spend the whole budget
    }
    return {line, uint16_t(row_start + 160)};
}

} // namespace services
