// RollSettings: the settings block of a roll file, 0x0103-0x0283, at once the roll's
// configuration and most of the reader's run-time state. Offsets are load offsets.
#pragma once
#include <stdint.h>

#include "services/settings_field.h"

namespace roll {

namespace field {
inline constexpr SettingsField banner{0x0103, 38, "banner"};
inline constexpr SettingsField dialog_anchor{0x0129, 2, "dialog_anchor"};
inline constexpr SettingsField ask_before_quit{0x012B, 1, "ask_before_quit"};
inline constexpr SettingsField page_lines{0x012C, 2, "page_lines"};
inline constexpr SettingsField printed_lines{0x012E, 2, "printed_lines"};
inline constexpr SettingsField colours{0x0130, 10, "colours"};
inline constexpr SettingsField mono_colours{0x013A, 10, "mono_colours"};
inline constexpr SettingsField screen_segment{0x0144, 2, "screen_segment"};
inline constexpr SettingsField screen_page{0x0146, 1, "screen_page"};
inline constexpr SettingsField saved_cursor_shape{0x0147, 2, "saved_cursor_shape"};
inline constexpr SettingsField status_pos{0x0149, 2, "status_pos"};
inline constexpr SettingsField document_start{0x014B, 2, "document_start"};
inline constexpr SettingsField screen_shift{0x014D, 2, "screen_shift"};
inline constexpr SettingsField text_rows{0x014F, 2, "text_rows"};
inline constexpr SettingsField frame_middle_rows{0x0151, 2, "frame_middle_rows"};
inline constexpr SettingsField screen_cells{0x0153, 2, "screen_cells"};
inline constexpr SettingsField text_width{0x0155, 2, "text_width"};
inline constexpr SettingsField authoring_word{0x0157, 2, "authoring_word"};
inline constexpr SettingsField redraw{0x0159, 1, "redraw"};
inline constexpr SettingsField top_line{0x015A, 2, "top_line"};
inline constexpr SettingsField line_count{0x015C, 2, "line_count"};
inline constexpr SettingsField title{0x015E, 98, "title"};
inline constexpr SettingsField title_pos{0x01C0, 2, "title_pos"};
inline constexpr SettingsField status_text{0x01C2, 112, "status_text"};
inline constexpr SettingsField arrow_cells{0x0232, 8, "arrow_cells"};
inline constexpr SettingsField more_below{0x023A, 1, "more_below"};
inline constexpr SettingsField frame_chars{0x023B, 9, "frame_chars"};
inline constexpr SettingsField line_label{0x0244, 7, "line_label"};
inline constexpr SettingsField quit_box{0x024B, 53, "quit_box"};
inline constexpr SettingsField display_flags{0x0280, 1, "display_flags"};
inline constexpr SettingsField save_segment{0x0281, 2, "save_segment"};
inline constexpr SettingsField print_enabled{0x0283, 1, "print_enabled"};
} // namespace field

// Every field in block order: together they cover 0x0103-0x0283 without gap or overlap (the
// check stands below).
inline constexpr SettingsField roll_settings_fields[] = {
    field::banner, field::dialog_anchor, field::ask_before_quit, field::page_lines,
    field::printed_lines, field::colours, field::mono_colours, field::screen_segment,
    field::screen_page, field::saved_cursor_shape, field::status_pos, field::document_start,
    field::screen_shift, field::text_rows, field::frame_middle_rows, field::screen_cells,
    field::text_width, field::authoring_word, field::redraw, field::top_line, field::line_count,
    field::title, field::title_pos, field::status_text, field::arrow_cells, field::more_below,
    field::frame_chars, field::line_label, field::quit_box, field::display_flags,
    field::save_segment, field::print_enabled,
};

inline constexpr uint16_t roll_settings_start = 0x0103;
// The bytes that the entry jump passes over; the build reads the size from this line.
inline constexpr uint16_t roll_settings_size = 385;
inline constexpr uint16_t roll_settings_end = roll_settings_start + roll_settings_size; // one past the last byte
static_assert(fields_cover(roll_settings_fields, roll_settings_start, roll_settings_end));

// display_flags bits
inline constexpr uint8_t hide_line_number = 0x01;

} // namespace roll
