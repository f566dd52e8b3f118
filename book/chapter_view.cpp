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
#include "services/text_window.h"

namespace book {
namespace {

using L = Layout;

} // namespace

void open_chapter() {
    set(field::start_in_chapter, 1);
    set(field::redraw, redraw_full);
    set(field::chapter_text, load_chapter_entry(current_chapter()));
    set(field::top_line, 0);
}

void run_chapter_view() {
    draw_chapter_header();
    services::draw_text_window<L>(find_chapter_line(get(field::top_line)));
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
        services::write_marked_text<L>(field::book_title.offset, shifted(services::view_title_cell), attribute);
        if (scrolls)
            services::write_marked_text<L>(field::scroll_status.offset, get(field::scroll_status_pos), attribute);
        else
            services::write_marked_text<L>(field::short_status.offset, get(field::short_status_pos), attribute);
    }
    uint16_t cell = shifted(uint16_t(2 * get(field::text_width)));
    if (scrolls && !flag_set(hide_line_number)) {
        const services::TextEnd label = services::write_labelled_number<L>(
            cell, uint16_t(get(field::top_line) + 1), field::line_label.offset);
        cell = uint16_t(label.cell - chapter_part_step); // the label's leading blank, six cells back
    }
    if (!flag_set(hide_chapter_numbers))
        services::write_labelled_number<L>(cell, uint16_t(current_chapter() + 1), field::chapter_label.offset);
}

void handle_chapter_key(uint8_t scan_code) {
    if (services::handle_scroll_key<L>(scan_code)) return;
    switch (scan_code) {
    case services::scan_esc: ask_quit(); break;
    case scan::enter: return_to_index(); break;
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
