// The text window of a reader's view: text_rows rows from row 2, column 1, inside the frame.
#pragma once
#include <stdint.h>

#include "pc/pc.h"
#include "services/fields.h"
#include "services/scrolling.h"
#include "services/text_line.h"

namespace services {

inline constexpr uint16_t first_window_cell = 2 * (2 * 80 + 1); // row 2, column 1
inline constexpr uint16_t view_title_cell = 2 * 2;                 // the title: row 0, column 2

// Sets more_below, draws min(line_count, text_rows) rows from `first`, the address of line
// top_line, each row going on in the document where the one before ended, then the scroll
// marks. A document shorter than the window leaves the rows below it as the last full redraw
// drew them.
template <class L> void draw_text_window(uint16_t first) {
    const uint16_t line_count = pc::near_read16(L::line_count());
    const uint16_t rows = pc::near_read16(L::text_rows());
    pc::near_write8(L::more_below(), uint16_t(line_count - pc::near_read16(L::top_line())) > rows ? 1 : 0);
    LineEnd at{first, shifted<L>(first_window_cell)};
    for (uint16_t n = line_count < rows ? line_count : rows; n != 0; --n)
        at = render_text_line<L>(at.next, at.row_start);
    draw_scroll_arrows<L>();
}

} // namespace services
