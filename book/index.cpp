// The chapter index: one list row per chapter with its number and title, and the bar on the
// chapter under the cursor. The cursor is index_top (the chapter on list row 1, from 0) and
// index_row (from 1); the moves keep it on a listed chapter.
#include "book/book_data.h"
#include "book/book_layout.h"
#include "book/fields.h"
#include "book/reader.h"
#include "pc/pc.h"
#include "services/keyboard.h"
#include "services/marked_text.h"
#include "services/number.h"
#include "services/screen.h"
#include "services/text_page.h"

namespace book {
namespace {

using L = Layout;

constexpr uint16_t first_number_cell = 2 * (2 * 80 + 7); // list row 1: screen row 2, column 7
constexpr uint16_t first_bar_cell = 2 * (2 * 80 + 4);
constexpr uint16_t header_cell = 2 * (1 * 80 + 2);
constexpr uint16_t row_bytes = 160;

} // namespace

uint16_t current_chapter() { return uint16_t(get(field::index_top) + get(field::index_row) - 1); }

void run_index() {
    if (get(field::redraw) >= redraw_list) {
        draw_index_frame();
        const uint16_t top = get(field::index_top);
        IndexEntry entry{top, shifted(first_number_cell), find_chapter_title(top)};
        // List rows below the last chapter keep the frame's blank fill.
        for (uint16_t row = get(field::text_rows); row != 0 && entry.chapter < get(field::chapter_count); --row)
            entry = draw_index_entry(entry);
    }
    paint_index_bar();
    handle_index_key(next_key());
}

void draw_index_frame() {
    const uint8_t attribute = services::colour<L>(2);
    services::draw_screen_frame<L>(attribute);
    services::write_marked_text<L>(field::book_title.offset, get(field::title_pos), attribute);
    uint16_t cell = shifted(header_cell);
    if (!flag_set(hide_chapter_numbers)) // "Chapter ": chapter_label from its third byte
        cell = services::write_marked_text<L>(uint16_t(field::chapter_label.offset + 2), cell, attribute).cell;
    services::write_marked_text<L>(field::subject_label.offset, cell, attribute);
    services::write_marked_text<L>(field::index_status.offset, get(field::index_status_pos), attribute);
}

// Blanks columns 3-70 of the row, writes the chapter's number with its last digit on the
// number cell (column 7) and its title byte for byte, without markup, from column 9 (from
// column 5 when the numbers are hidden).
IndexEntry draw_index_entry(IndexEntry entry) {
    const uint16_t segment = services::text_segment<L>();
    const uint8_t attribute = services::colour<L>(3);
    services::put_cells(segment, uint16_t(entry.number_cell - 8), ' ', attribute, get(field::list_clear_width));
    uint16_t cell = uint16_t(entry.number_cell - 4);
    if (!flag_set(hide_chapter_numbers)) {
        services::write_number<L>(uint16_t(entry.chapter + 1), entry.number_cell);
        cell = uint16_t(entry.number_cell + 4);
    }
    uint16_t title = entry.title;
    for (uint8_t b; (b = pc::near_read8(title)) != 0; title = uint16_t(title + 1))
        cell = services::put_cells(segment, cell, b, attribute, 1);
    return {uint16_t(entry.chapter + 1), uint16_t(entry.number_cell + row_bytes), uint16_t(title + 1)};
}

// The attributes of bar_width cells from column 4 on every list row, also below the last
// chapter: the bar colour on the cursor's row, the list colour elsewhere.
void paint_index_bar() {
    const uint16_t segment = services::text_segment<L>();
    uint16_t rows_to_cursor = get(field::index_row); // 1 on the cursor's row
    uint16_t row_cell = shifted(first_bar_cell);
    // Counted down, so that a list of 65535 rows ends the loop too.
    for (uint16_t rows = get(field::text_rows); rows != 0; rows = uint16_t(rows - 1)) {
        const uint8_t attribute = services::colour<L>(rows_to_cursor == 1 ? 4 : 3);
        rows_to_cursor = uint16_t(rows_to_cursor - 1);
        uint16_t cell = row_cell;
        for (uint16_t n = get(field::bar_width); n != 0; --n) {
            pc::far_write8(segment, uint16_t(cell + 1), attribute);
            cell = uint16_t(cell + 2);
        }
        row_cell = uint16_t(row_cell + row_bytes);
    }
}

void handle_index_key(uint8_t scan_code) {
    switch (scan_code) {
    case services::scan_esc: ask_quit(); break;
    case scan::enter: open_chapter(); break;
    case scan::up: select_previous_chapter(); break;
    case scan::down: select_next_chapter(); break;
    case scan::page_up:
        repeat(select_previous_chapter, get(field::text_rows));
        break;
    case scan::page_down:
        repeat(select_next_chapter, get(field::text_rows));
        break;
    case scan::home:
        set(field::index_top, 0);
        set(field::index_row, 1);
        set(field::redraw, redraw_list);
        break;
    case scan::end:
        repeat(select_next_chapter, get(field::chapter_count));
        break;
    case scan::p:
        if (get(field::print_enabled) == 1) run_print_dialog();
        break;
    }
}

void select_previous_chapter() {
    const uint16_t row = get(field::index_row);
    const uint16_t top = get(field::index_top);
    if (row > 1) {
        set(field::index_row, uint16_t(row - 1));
    } else if (top > 0) { // the list moves down one row under the cursor
        set(field::index_top, uint16_t(top - 1));
        set(field::redraw, redraw_list);
    }
}

void select_next_chapter() {
    const uint16_t row = get(field::index_row);
    const uint16_t top = get(field::index_top);
    if (uint16_t(top + row) >= get(field::chapter_count)) return; // the last chapter
    if (row != get(field::text_rows)) {
        set(field::index_row, uint16_t(row + 1));
    } else { // the list moves up one row under the cursor
        set(field::index_top, uint16_t(top + 1));
        set(field::redraw, redraw_list);
    }
}

} // namespace book
