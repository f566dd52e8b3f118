// BookSettings: the settings block of a book file, 0x0103-0x03EE, at once the book's
// configuration and the reader's whole run-time state. Offsets are load offsets.
#pragma once
#include <stdint.h>

#include "services/settings_field.h"

namespace book {

namespace field {
// Each field starts where the one before it ends: banner's 38 bytes from 0x0103 end at 0x0129,
// where reserved_0129 starts.
inline constexpr SettingsField banner{0x0103, 38, "banner"};
inline constexpr SettingsField reserved_0129{0x0129, 4, "reserved_0129"};
// find_chapter_title adds load_base to this value and skips NUL-terminated titles from there.
inline constexpr SettingsField titles_offset{0x012D, 2, "titles_offset"};
inline constexpr SettingsField texts_offset{0x012F, 2, "texts_offset"};
inline constexpr SettingsField reserved_0131{0x0131, 2, "reserved_0131"};
// Callers of load_chapter_entry keep the chapter number below this count, because the table itself
// is only closed by a zero word.
inline constexpr SettingsField chapter_count{0x0133, 2, "chapter_count"};
inline constexpr SettingsField reserved_0135{0x0135, 1, "reserved_0135"};
// Unlike the offsets above, this holds an address as it stands: find_chapter_line skips lines from
// it with no load_base added.
inline constexpr SettingsField chapter_text{0x0136, 2, "chapter_text"};
inline constexpr SettingsField save_segment{0x0138, 2, "save_segment"};
// This is a byte budget for each call of skip_strings, not for each string. With 0, any search for
// n above 0 returns its start address unchanged. With 5, a search for title 1 past a 9-byte title
// 0 stops 5 bytes in.
inline constexpr SettingsField scan_limit{0x013A, 2, "scan_limit"};
inline constexpr SettingsField dialog_anchor{0x013C, 2, "dialog_anchor"};
inline constexpr SettingsField print_enabled{0x013E, 1, "print_enabled"};
inline constexpr SettingsField ask_before_quit{0x013F, 1, "ask_before_quit"};
// The chapter entries lie at this value plus load_base plus 4 times the chapter number. For a
// value of 0x0400, entry 3 lies at 0x050C. fixed_texts takes texts::block_size off the same sum,
// so the fixed-text block ends where the table begins.
inline constexpr SettingsField chapter_table_offset{0x0140, 2, "chapter_table_offset"};
inline constexpr SettingsField page_lines{0x0142, 2, "page_lines"};
inline constexpr SettingsField printed_lines{0x0144, 2, "printed_lines"};
inline constexpr SettingsField colours{0x0146, 10, "colours"};
inline constexpr SettingsField mono_colours{0x0150, 10, "mono_colours"};
inline constexpr SettingsField screen_page{0x015A, 1, "screen_page"};
inline constexpr SettingsField screen_segment{0x015B, 2, "screen_segment"};
inline constexpr SettingsField saved_cursor_pos{0x015D, 2, "saved_cursor_pos"};
inline constexpr SettingsField saved_cursor_shape{0x015F, 2, "saved_cursor_shape"};
// The bits are hide_line_number and hide_chapter_numbers, defined at the end of this header.
inline constexpr SettingsField display_flags{0x0161, 1, "display_flags"};
inline constexpr SettingsField text_rows{0x0162, 2, "text_rows"};
inline constexpr SettingsField frame_middle_rows{0x0164, 2, "frame_middle_rows"};
inline constexpr SettingsField screen_cells{0x0166, 2, "screen_cells"};
inline constexpr SettingsField bar_width{0x0168, 2, "bar_width"};
inline constexpr SettingsField list_clear_width{0x016A, 2, "list_clear_width"};
inline constexpr SettingsField text_width{0x016C, 2, "text_width"};
inline constexpr SettingsField authoring_word{0x016E, 2, "authoring_word"};
inline constexpr SettingsField index_row{0x0170, 2, "index_row"};
inline constexpr SettingsField redraw{0x0172, 1, "redraw"};
inline constexpr SettingsField start_in_chapter{0x0173, 1, "start_in_chapter"};
inline constexpr SettingsField top_line{0x0174, 2, "top_line"};
inline constexpr SettingsField index_top{0x0176, 2, "index_top"};
inline constexpr SettingsField reserved_0178{0x0178, 2, "reserved_0178"};
// load_chapter_entry overwrites this with the second word of the chosen chapter's table entry.
inline constexpr SettingsField line_count{0x017A, 2, "line_count"};
inline constexpr SettingsField book_title{0x017C, 98, "book_title"};
inline constexpr SettingsField title_pos{0x01DE, 2, "title_pos"};
inline constexpr SettingsField index_status{0x01E0, 128, "index_status"};
inline constexpr SettingsField index_status_pos{0x0260, 2, "index_status_pos"};
inline constexpr SettingsField scroll_status{0x0262, 148, "scroll_status"};
inline constexpr SettingsField scroll_status_pos{0x02F6, 2, "scroll_status_pos"};
inline constexpr SettingsField short_status{0x02F8, 121, "short_status"};
inline constexpr SettingsField short_status_pos{0x0371, 2, "short_status_pos"};
inline constexpr SettingsField arrow_cells{0x0373, 8, "arrow_cells"};
inline constexpr SettingsField more_below{0x037B, 1, "more_below"};
inline constexpr SettingsField frame_chars{0x037C, 9, "frame_chars"};
inline constexpr SettingsField chapter_label{0x0385, 11, "chapter_label"};
inline constexpr SettingsField reserved_0390{0x0390, 8, "reserved_0390"};
inline constexpr SettingsField line_label{0x0398, 7, "line_label"};
inline constexpr SettingsField subject_label{0x039F, 11, "subject_label"};
inline constexpr SettingsField chapter_table_size{0x03AA, 2, "chapter_table_size"};
inline constexpr SettingsField reserved_03AC{0x03AC, 4, "reserved_03AC"};
inline constexpr SettingsField quit_box{0x03B0, 53, "quit_box"};
inline constexpr SettingsField print_scope{0x03E5, 1, "print_scope"};
inline constexpr SettingsField print_form_feed{0x03E6, 1, "print_form_feed"};
inline constexpr SettingsField print_port{0x03E7, 2, "print_port"};
inline constexpr SettingsField left_margin{0x03E9, 2, "left_margin"};
inline constexpr SettingsField print_stop{0x03EB, 1, "print_stop"};
inline constexpr SettingsField print_tries{0x03EC, 1, "print_tries"};
inline constexpr SettingsField screen_shift{0x03ED, 2, "screen_shift"};
} // namespace field

// Every field in block order: together they cover 0x0103-0x03EE without gap or overlap (the
// check stands below).
inline constexpr SettingsField book_settings_fields[] = {
    field::banner, field::reserved_0129, field::titles_offset, field::texts_offset,
    field::reserved_0131, field::chapter_count, field::reserved_0135, field::chapter_text,
    field::save_segment, field::scan_limit, field::dialog_anchor, field::print_enabled,
    field::ask_before_quit, field::chapter_table_offset, field::page_lines, field::printed_lines,
    field::colours, field::mono_colours, field::screen_page, field::screen_segment,
    field::saved_cursor_pos, field::saved_cursor_shape, field::display_flags, field::text_rows,
    field::frame_middle_rows, field::screen_cells, field::bar_width, field::list_clear_width,
    field::text_width, field::authoring_word, field::index_row, field::redraw,
    field::start_in_chapter, field::top_line, field::index_top, field::reserved_0178,
    field::line_count, field::book_title, field::title_pos, field::index_status,
    field::index_status_pos, field::scroll_status, field::scroll_status_pos, field::short_status,
    field::short_status_pos, field::arrow_cells, field::more_below, field::frame_chars,
    field::chapter_label, field::reserved_0390, field::line_label, field::subject_label,
    field::chapter_table_size, field::reserved_03AC, field::quit_box, field::print_scope,
    field::print_form_feed, field::print_port, field::left_margin, field::print_stop,
    field::print_tries, field::screen_shift,
};

// The fields that find the document (titles_offset, texts_offset, chapter_table_offset) hold
// an address minus this, the load offset of the image's first byte.
inline constexpr uint16_t load_base = 0x0100;

// The block starts three bytes past load_base (0x0100).
inline constexpr uint16_t book_settings_start = 0x0103;
// The bytes that the entry jump passes over; the build reads the size from this line.
inline constexpr uint16_t book_settings_size = 748;
// The block ends at 0x0103 + 748 = 0x03EF, which is screen_shift's 0x03ED plus its 2 bytes.
inline constexpr uint16_t book_settings_end = book_settings_start + book_settings_size; // one past the last byte
// Whenever a field's offset or size changes, or a field is added or book_settings_size changes,
// the array has to stay in block order and still end at book_settings_end, or this assertion stops
// the build.
static_assert(fields_cover(book_settings_fields, book_settings_start, book_settings_end));

// display_flags bits
inline constexpr uint8_t hide_line_number = 0x01;
// The two bits are independent: a display_flags value of 0x03 sets both of them.
inline constexpr uint8_t hide_chapter_numbers = 0x02;

} // namespace book
