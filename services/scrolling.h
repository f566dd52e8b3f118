// One-line moves of a text view, the keys that repeat them, and the scroll marks on its frame.
// The moves keep top_line between 0 and line_count - text_rows (0 when the document fits the
// window).
#pragma once
#include <stdint.h>

#include "pc/pc.h"
#include "services/keyboard.h"
#include "services/reader_layout.h"
#include "services/text_page.h"

namespace services {

// How much of the screen the next pass of a reader's loop draws (the field redraw).
inline constexpr uint8_t redraw_none = 0; // what every pass draws
inline constexpr uint8_t redraw_body = 2; // the text window moved; drawn as redraw_none
inline constexpr uint8_t redraw_full = 5; // everything

// End: this many one-line moves down, which reach the last full page of every document of up
// to 1,000 + text_rows lines.
inline constexpr uint16_t end_steps = 1000;

// A one-step move made `times` times.
inline void repeat(void (*move)(), uint16_t times) {
    for (; times != 0; times = uint16_t(times - 1)) move();
}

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

template <class L> void scroll_lines_down(uint16_t count) { repeat(scroll_line_down<L>, count); }

// The keys that move a text view: Up and Down one line, PgUp and PgDn text_rows lines, Home to
// line 0, End end_steps lines down. False for any other key.
template <class L> bool handle_scroll_key(uint8_t scan_code) {
    switch (scan_code) {
    case scan::up: scroll_line_up<L>(); break;
    case scan::down: scroll_line_down<L>(); break;
    case scan::page_up: repeat(scroll_line_up<L>, pc::near_read16(L::text_rows())); break;
    case scan::page_down: scroll_lines_down<L>(pc::near_read16(L::text_rows())); break;
    case scan::home:
        pc::near_write16(L::top_line(), 0);
        pc::near_write8(L::redraw(), redraw_body);
        break;
    case scan::end: scroll_lines_down<L>(end_steps); break;
    default: return false;
    }
    return true;
}

// The cells of arrow_cells: two up marks, then two down marks.
inline constexpr uint8_t scroll_mark_count = 4;

// The up marks (0x1E) while top_line is not 0 and the down marks (0x1F) while more_below is
// set, in colours[1]; otherwise the frame's edge (0xB3) in colours[0].
template <class L> void draw_scroll_arrows() {
    const uint16_t segment = text_segment<L>();
    const bool marks[2] = {pc::near_read16(L::top_line()) != 0, pc::near_read8(L::more_below()) != 0};
    for (uint8_t i = 0; i < scroll_mark_count; ++i) {
        const bool mark = marks[i >> 1];
        const uint16_t cell = pc::near_read16(uint16_t(L::arrow_cells() + 2 * i));
        put_cells(segment, cell, mark ? uint8_t(0x1E + (i >> 1)) : uint8_t(0xB3), colour<L>(mark ? 1 : 0), 1);
    }
}

} // namespace services
