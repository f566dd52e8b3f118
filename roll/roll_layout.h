// Where the roll reader keeps the fields that the reader services use: the layout type that
// the services' templates take (services/reader_layout.h). Fixed places of RollSettings, but
// for the print state and the fixed texts, which lie in the block that ends where the
// document begins.
#pragma once
#include <stdint.h>

#include "roll/roll_settings.h"
#include "roll/roll_texts.h"
#include "services/fields.h"
#include "services/marked_text.h"

namespace roll {

using services::get;
using services::set;

// The first byte of the block of print state and texts (texts:: gives the places inside it).
inline uint16_t fixed_block() { return uint16_t(get(field::document_start) - texts::block_size); }

struct Layout {
    static constexpr services::TextStyle text_style = services::TextStyle::whole_markup;
    static constexpr uint16_t colours() { return field::colours.offset; }
    static constexpr uint16_t mono_colours() { return field::mono_colours.offset; }
    static constexpr uint16_t screen_segment() { return field::screen_segment.offset; }
    static constexpr uint16_t screen_page() { return field::screen_page.offset; }
    static constexpr uint16_t screen_shift() { return field::screen_shift.offset; }
    static constexpr uint16_t text_width() { return field::text_width.offset; }
    static constexpr uint16_t text_rows() { return field::text_rows.offset; }
    static constexpr uint16_t frame_middle_rows() { return field::frame_middle_rows.offset; }
    static constexpr uint16_t frame_chars() { return field::frame_chars.offset; }
    static constexpr uint16_t top_line() { return field::top_line.offset; }
    static constexpr uint16_t line_count() { return field::line_count.offset; }
    static constexpr uint16_t redraw() { return field::redraw.offset; }
    static constexpr uint16_t more_below() { return field::more_below.offset; }
    static constexpr uint16_t arrow_cells() { return field::arrow_cells.offset; }
    static constexpr uint16_t dialog_anchor() { return field::dialog_anchor.offset; }
    static constexpr uint16_t printed_lines() { return field::printed_lines.offset; }
    static constexpr uint16_t page_lines() { return field::page_lines.offset; }
    static uint16_t print_port() { return uint16_t(fixed_block() + texts::print_port); }
    static uint16_t left_margin() { return uint16_t(fixed_block() + texts::left_margin); }
    static uint16_t print_stop() { return uint16_t(fixed_block() + texts::print_stop); }
    static uint16_t print_tries() { return uint16_t(fixed_block() + texts::print_tries); }
    static uint16_t printing_box() { return uint16_t(fixed_block() + texts::printing_box); }
    static uint16_t print_error_box() { return uint16_t(fixed_block() + texts::print_error_box); }
};

} // namespace roll
