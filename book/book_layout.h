// Where the book reader keeps the fields that the reader services use: the layout type that
// the services' templates take (services/reader_layout.h). All are fixed places of
// BookSettings, but for the fixed texts, which lie in the block that ends where the document
// begins.
#pragma once
#include <stdint.h>

#include "book/book_settings.h"
#include "book/book_texts.h"
#include "book/fields.h"
#include "services/marked_text.h"

namespace book {

// The first byte of the reader's fixed-text block (texts:: gives the places inside it).
inline uint16_t fixed_texts() {
    return uint16_t(get(field::chapter_table_offset) + load_base - texts::block_size);
}

struct Layout {
    static constexpr services::TextStyle text_style = services::TextStyle::hash_codes;
    static constexpr uint16_t colours() { return field::colours.offset; }
    static constexpr uint16_t mono_colours() { return field::mono_colours.offset; }
    static constexpr uint16_t screen_segment() { return field::screen_segment.offset; }
    static constexpr uint16_t screen_shift() { return field::screen_shift.offset; }
    static constexpr uint16_t text_width() { return field::text_width.offset; }
    static constexpr uint16_t text_rows() { return field::text_rows.offset; }
    static constexpr uint16_t frame_middle_rows() { return field::frame_middle_rows.offset; }
    static constexpr uint16_t frame_chars() { return field::frame_chars.offset; }
    static constexpr uint16_t screen_cells() { return field::screen_cells.offset; }
    static constexpr uint16_t save_segment() { return field::save_segment.offset; }
    static constexpr uint16_t screen_page() { return field::screen_page.offset; }
    static constexpr uint16_t saved_cursor_pos() { return field::saved_cursor_pos.offset; }
    static constexpr uint16_t saved_cursor_shape() { return field::saved_cursor_shape.offset; }
    static constexpr uint16_t top_line() { return field::top_line.offset; }
    static constexpr uint16_t line_count() { return field::line_count.offset; }
    static constexpr uint16_t redraw() { return field::redraw.offset; }
    static constexpr uint16_t more_below() { return field::more_below.offset; }
    static constexpr uint16_t arrow_cells() { return field::arrow_cells.offset; }
    static constexpr uint16_t dialog_anchor() { return field::dialog_anchor.offset; }
    static constexpr uint16_t printed_lines() { return field::printed_lines.offset; }
    static constexpr uint16_t page_lines() { return field::page_lines.offset; }
    static constexpr uint16_t print_port() { return field::print_port.offset; }
    static constexpr uint16_t left_margin() { return field::left_margin.offset; }
    static constexpr uint16_t print_stop() { return field::print_stop.offset; }
    static constexpr uint16_t print_tries() { return field::print_tries.offset; }
    static uint16_t printing_box() { return uint16_t(fixed_texts() + texts::printing_box); }
    static uint16_t print_error_box() { return uint16_t(fixed_texts() + texts::print_error_box); }
};

} // namespace book
