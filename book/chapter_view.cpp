// The chapter view: the chapter under the index cursor in the window inside the frame, the
// book title and a status text in the frame, and the position text (chapter and line) on the
// top border.
#include "book/book_data.h"
#include "book/book_layout.h"
#include "book/fields.h"
#include "book/reader.h"
#include "pc/pc.h"
#include "services/keyboard.h"
#include "services/marked_text.h"
#include "services/number.h"
#include "services/screen.h"
#include "services/scrolling.h"
#include "services/text_line.h"

namespace book {
namespace {

using L = Layout;

constexpr uint16_t title_cell = 2 * 2;                // row 0, column 2
constexpr uint16_t first_window_cell = 2 * (2 * 80 + 1); // row 2, column 1
constexpr uint16_t end_steps = 1000;                  // End: one-line moves down

// Writes a blank (character only) on the cell and the number with its last digit on the cell
// to its left; gives back the cell left of the number's first digit.
uint16_t write_position_number(uint16_t segment, uint16_t cell, uint16_t number) {
    pc::far_write8(segment, cell, ' ');
    return services::write_number<L>(number, uint16_t(cell - 2));
}

} // namespace

void open_chapter() {
    set(field::start_in_chapter, 1);
    set(field::redraw, redraw_full);
    set(field::chapter_text, load_chapter_entry(current_chapter()));
    set(field::top_line, 0);
}

void run_chapter_view() {
    draw_chapter_header();
    const uint16_t line_count = get(field::line_count);
    const uint16_t rows = get(field::text_rows);
    set(field::more_below, uint16_t(line_count - get(field::top_line)) > rows ? 1 : 0);
    // A chapter shorter than the window leaves the rows below it as the last full redraw drew them.
    services::LineEnd at{find_chapter_line(get(field::top_line)), shifted(first_window_cell)};
    for (uint16_t n = line_count < rows ? line_count : rows; n != 0; --n)
        at = services::render_text_line<L>(at.next, at.row_start);
    services::draw_scroll_arrows<L>();
    handle_chapter_key(next_key());
}

// The frame, title and status text when the level asks for them; then the position text,
// built from the right: [bar " Chapter " n][" Line " k] and a blank, ending on column
// text_width of row 0. Nothing left of it is cleared: a text that got shorter leaves the cells
// it no longer covers as they were.
void draw_chapter_header() {
    const uint8_t attribute = services::colour<L>(0);
    const uint16_t line_count = get(field::line_count);
    const bool scrolls = line_count > get(field::text_rows);
    if (get(field::redraw) > redraw_body) {
        services::draw_screen_frame<L>(attribute);
        services::write_marked_text<L>(field::book_title.offset, shifted(title_cell), attribute);
        if (scrolls)
            services::write_marked_text<L>(field::scroll_status.offset, get(field::scroll_status_pos), attribute);
        else
            services::write_marked_text<L>(field::short_status.offset, get(field::short_status_pos), attribute);
    }
    const uint16_t segment = services::text_segment<L>();
    uint16_t cell = shifted(uint16_t(2 * get(field::text_width)));
    if (scrolls && !flag_set(hide_line_number)) {
        const uint16_t left = write_position_number(segment, cell, uint16_t(get(field::top_line) + 1));
        const services::TextEnd label = services::write_right_aligned<L>(field::line_label.offset, left, attribute);
        cell = uint16_t(label.cell - 12); // the label's leading blank, six cells back
    }
    if (!flag_set(hide_chapter_numbers)) {
        const uint16_t left = write_position_number(segment, cell, uint16_t(current_chapter() + 1));
        services::write_right_aligned<L>(field::chapter_label.offset, left, attribute);
    }
}

void handle_chapter_key(uint8_t scan_code) {
    switch (scan_code) {
    case services::scan_esc: ask_quit(); break;
    case scan::enter: return_to_index(); break;
    case scan::up: services::scroll_line_up<L>(); break;
    case scan::down: services::scroll_line_down<L>(); break;
    case scan::page_up:
        repeat(services::scroll_line_up<L>, get(field::text_rows));
        break;
    case scan::page_down:
        repeat(services::scroll_line_down<L>, get(field::text_rows));
        break;
    case scan::home:
        set(field::top_line, 0);
        set(field::redraw, redraw_body);
        break;
    case scan::end:
        repeat(services::scroll_line_down<L>, end_steps);
        break;
    case scan::left:
        select_previous_chapter();
        open_chapter();
        break;
    case scan::right:
        select_next_chapter();
        open_chapter();
        break;
    case scan::p:
        if (get(field::print_enabled) == 1) run_print_dialog();
        break;
    }
}

void return_to_index() {
    set(field::redraw, redraw_full);
    set(field::start_in_chapter, 0);
}

} // namespace book
