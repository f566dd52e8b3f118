// The screen frame and boxes, and the screen save and restore around a reader's run. Boxes are
// drawn from a frame set of nine characters in near memory, three for each kind of row (top,
// middle, bottom: left, fill, right). Nothing is clipped: a row that runs past column 79
// continues on the next screen row.
#pragma once
#include <stdint.h>

#include "pc/pc.h"
#include "services/reader_layout.h"
#include "services/text_page.h"

namespace services {

// A box row's width and attribute in one argument: the width in the low byte, the attribute
// in the high byte (the routines below take three register arguments that way).
inline constexpr uint16_t box_fill(uint8_t width, uint8_t attribute) { return uint16_t(attribute << 8 | width); }

// One box row: the left character, width fill characters, the right character, all in the
// attribute (fill as box_fill gives it). Gives back the cell one row below the row's first cell.
template <class L> uint16_t draw_box_row(uint16_t cell, uint16_t fill, uint16_t three_chars) {
    const uint16_t segment = text_segment<L>();
    uint16_t at = cell;
    for (uint8_t i = 0; i < 3; ++i)
        at = put_cells(segment, at, pc::near_read8(uint16_t(three_chars + i)), uint8_t(fill >> 8),
                       i == 1 ? uint8_t(fill) : 1);
    return uint16_t(cell + 160);
}

// A box of middle + 3 rows and width + 2 columns (fill as box_fill gives them with the
// attribute) with its top-left corner on cell, drawn from the frame set frame_chars: the top
// row, middle + 1 middle rows, the bottom row. Its inside takes the middle fill character.
template <class L> void draw_box(uint16_t cell, uint16_t fill, uint8_t middle) {
    const uint16_t frame_set = L::frame_chars();
    cell = draw_box_row<L>(cell, fill, frame_set);
    for (uint16_t n = 0; n <= middle; ++n)
        cell = draw_box_row<L>(cell, fill, uint16_t(frame_set + 3));
    draw_box_row<L>(cell, fill, uint16_t(frame_set + 6));
}

// The full-screen frame: frame_chars at screen_shift, text_width wide inside, with
// frame_middle_rows middle rows (their low bytes).
template <class L> void draw_screen_frame(uint8_t attribute) {
    draw_box<L>(pc::near_read16(L::screen_shift()), box_fill(uint8_t(pc::near_read16(L::text_width())), attribute),
                uint8_t(pc::near_read16(L::frame_middle_rows())));
}

// The screen-save buffer lies this many paragraphs behind the program segment.
inline constexpr uint16_t save_buffer_distance = 0x1000;
// A cursor shape with the start-line byte 20h (bit 5 set): no cursor.
inline constexpr uint16_t hidden_cursor = 0x2000;
inline constexpr uint8_t mono_mode = 7;

// Finds the text page; the video mode is never set. Mode 7 is the monochrome page at B000h,
// and the mono colours replace the colour table for the whole run; any other mode is a colour
// text page at B800h plus 100h per page.
template <class L> void set_up_video() {
    const pc::VideoMode video = pc::video_get_mode();
    uint8_t page = video.page;
    uint16_t segment = uint16_t(0xB800 + 0x100 * page);
    if (video.mode == mono_mode) {
        copy_cells(pc::program_segment(), L::mono_colours(), pc::program_segment(), L::colours(), 5);
        page = 0;
        segment = 0xB000;
    }
    pc::near_write16(L::screen_segment(), segment);
    pc::near_write8(L::screen_page(), page);
}

// Copies screen_cells cells of the text page from byte offset screen_shift to the save buffer
// at offset 0, or back.
template <class L> void save_screen() {
    copy_cells(text_segment<L>(), pc::near_read16(L::screen_shift()), pc::near_read16(L::save_segment()), 0,
               pc::near_read16(L::screen_cells()));
}
template <class L> void restore_screen() {
    copy_cells(pc::near_read16(L::save_segment()), 0, text_segment<L>(), pc::near_read16(L::screen_shift()),
               pc::near_read16(L::screen_cells()));
}

// Gives the screen, the cursor shape and the cursor position back and ends the program with
// exit code 0.
template <class L> [[noreturn]] void exit_reader() {
    restore_screen<L>();
    pc::video_set_cursor_shape(pc::near_read16(L::saved_cursor_shape()));
    pc::video_set_cursor_pos(pc::near_read8(L::screen_page()), pc::near_read16(L::saved_cursor_pos()));
    pc::dos_terminate(0);
}

} // namespace services
