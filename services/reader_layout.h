// The reader services are shared by book and roll, and each reader keeps the fields they use
// at places of its own. A routine is therefore a template over a reader layout
// L: a type whose static functions give the near offset of each field in the running reader
// (constant expressions where the place is fixed, as in the book; computed at run time where it
// is not, as for the roll's print state, which lies with its code).
//
// What the services ask of L: its text_style (services/marked_text.h: how the reader writes its
// short texts), and these, each a static function returning a uint16_t near offset (those the
// reader keeps in its settings block come from SettingsLayout below):
//   colours()            10 bytes: the colour table in use
//   mono_colours()       10 bytes: the table that replaces it on a monochrome screen
//   screen_segment()     16-bit: segment of the text page
//   screen_shift()       16-bit: byte offset of the frame's top-left cell and the saved area
//   text_width()         16-bit: cells per text row; low byte: inner width of the screen frame
//   text_rows()          16-bit: rows of the text window
//   frame_middle_rows()  16-bit: low byte: middle rows of the screen frame
//   frame_chars()        9 bytes: the frame set of the screen frame
//   screen_cells()       16-bit: cells saved and restored
//   save_segment()       16-bit: segment of the screen-save buffer
//   screen_page()        8-bit: the active display page
//   saved_cursor_pos()   16-bit: cursor row and column at start
//   saved_cursor_shape() 16-bit: cursor shape at start
//   top_line()           16-bit: document line on the window's first row
//   line_count()         16-bit: lines of the document in view
//   redraw()             8-bit: the redraw level
//   more_below()         8-bit: 1 when lines lie below the window
//   arrow_cells()        4 x 16-bit: the scroll mark cells (up left, up right, down left, down right)
//   dialog_anchor()      16-bit: the cell from which the boxes are placed
//   printed_lines()      16-bit: lines on the current printed page
//   page_lines()         16-bit: printed lines per page
//   print_port()         16-bit: 0 LPT1, 1 LPT2, 2 COM1, 3 COM2
//   left_margin()        16-bit: spaces before each printed line
//   print_stop()         8-bit: 1 once the output is stopped
//   print_tries()        8-bit: attempts left for the current byte on a parallel port
//   printing_box()       the PRINTING text block
//   print_error_box()    the PRINT ERROR text block
// A routine needs only the members it reads; a reader that does not use a routine need not
// provide its fields.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "pc/pc.h"
#include "services/settings_field.h"

namespace services {

// Named on purpose for a field that a reader's table does not hold: a layout that asks for one
// does not compile.
uint16_t no_field_of_that_name();

constexpr bool same_name(const char* a, const char* b) {
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// The near offset of the field called `name` in a reader's table of field descriptors, found
// while compiling.
template <size_t N> consteval uint16_t field_offset(const SettingsField (&table)[N], const char* name) {
    for (const SettingsField& f : table)
        if (same_name(f.name, name)) return f.offset;
    return no_field_of_that_name();
}

// The layout of the fields that a reader keeps in its settings block under the names the
// services use, taken from the reader's table of field descriptors. A reader's layout derives
// from it and adds its text style and whatever it keeps elsewhere.
template <const auto& fields> struct SettingsLayout {
    static constexpr uint16_t colours() { return field_offset(fields, "colours"); }
    static constexpr uint16_t mono_colours() { return field_offset(fields, "mono_colours"); }
    static constexpr uint16_t screen_segment() { return field_offset(fields, "screen_segment"); }
    static constexpr uint16_t screen_shift() { return field_offset(fields, "screen_shift"); }
    static constexpr uint16_t text_width() { return field_offset(fields, "text_width"); }
    static constexpr uint16_t text_rows() { return field_offset(fields, "text_rows"); }
    static constexpr uint16_t frame_middle_rows() { return field_offset(fields, "frame_middle_rows"); }
    static constexpr uint16_t frame_chars() { return field_offset(fields, "frame_chars"); }
    static constexpr uint16_t screen_cells() { return field_offset(fields, "screen_cells"); }
    static constexpr uint16_t save_segment() { return field_offset(fields, "save_segment"); }
    static constexpr uint16_t screen_page() { return field_offset(fields, "screen_page"); }
    static constexpr uint16_t saved_cursor_pos() { return field_offset(fields, "saved_cursor_pos"); }
    static constexpr uint16_t saved_cursor_shape() { return field_offset(fields, "saved_cursor_shape"); }
    static constexpr uint16_t top_line() { return field_offset(fields, "top_line"); }
    static constexpr uint16_t line_count() { return field_offset(fields, "line_count"); }
    static constexpr uint16_t redraw() { return field_offset(fields, "redraw"); }
    static constexpr uint16_t more_below() { return field_offset(fields, "more_below"); }
    static constexpr uint16_t arrow_cells() { return field_offset(fields, "arrow_cells"); }
    static constexpr uint16_t dialog_anchor() { return field_offset(fields, "dialog_anchor"); }
    static constexpr uint16_t printed_lines() { return field_offset(fields, "printed_lines"); }
    static constexpr uint16_t page_lines() { return field_offset(fields, "page_lines"); }
    static constexpr uint16_t print_port() { return field_offset(fields, "print_port"); }
    static constexpr uint16_t left_margin() { return field_offset(fields, "left_margin"); }
    static constexpr uint16_t print_stop() { return field_offset(fields, "print_stop"); }
    static constexpr uint16_t print_tries() { return field_offset(fields, "print_tries"); }
};

template <class L> uint16_t text_segment() { return pc::near_read16(L::screen_segment()); }

template <class L> uint8_t colour(uint8_t entry) { return pc::near_read8(uint16_t(L::colours() + entry)); }

} // namespace services
