// One-line moves of a text view and the scroll marks on its frame. The moves keep top_line
// between 0 and line_count - text_rows (0 when the document fits the window).
#pragma once
#include <stdint.h>

#include "pc/pc.h"
#include "services/reader_layout.h"
#include "services/text_page.h"

namespace services {

inline constexpr uint8_t redraw_body = 2;

template <class L> void scroll_line_up() {
    const uint16_t top = pc::near_read16(L::top_line());
    if (top == 0) return;
    pc::near_write16(L::top_line(), uint16_t(top - 1));
    pc::near_write8(L::redraw(), redraw_body);
}

template <class L> void scroll_line_down() {
    const uint16_t top = pc::near_read16(L::top_line());
    if (uint16_t(top + pc::near_read16(L::text_rows())) >= pc::near_read16(L::line_count())) return;
    pc::near_write16(L::top_line(), uint16_t(top + 1));
    pc::near_write8(L::redraw(), redraw_body);
}

// The up marks (0x1E) while top_line is not 0 and the down marks (0x1F) while more_below is
// set, in colours[1]; otherwise the frame's edge (0xB3) in colours[0].
template <class L> void draw_scroll_arrows() {
    const uint16_t segment = text_segment<L>();
    const bool marks[2] = {pc::near_read16(L::top_line()) != 0, pc::near_read8(L::more_below()) != 0};
    for (uint8_t i = 0; i < 4; ++i) {
        const bool mark = marks[i >> 1];
        const uint16_t cell = pc::near_read16(uint16_t(L::arrow_cells() + 2 * i));
        put_cells(segment, cell, mark ? uint8_t(0x1E + (i >> 1)) : uint8_t(0xB3), colour<L>(mark ? 1 : 0), 1);
    }
}

} // namespace services
