#include "tests/services/exercise.h"

#include "book/book_data.h"
#include "book/book_layout.h"
#include "book/fields.h"
#include "pc/pc.h"
#include "services/bell.h"
#include "services/keyboard.h"
#include "services/marked_text.h"
#include "services/number.h"
#include "services/printer.h"
#include "services/screen.h"
#include "services/scrolling.h"
#include "services/text_line.h"

namespace services_test {
namespace {

using L = book::Layout;
namespace field = book::field;
using book::get;
using book::set;

void draw_view() {
    const uint16_t shift = get(field::screen_shift);
    const uint8_t frame = services::colour<L>(0);
    services::draw_screen_frame<L>(frame);
    services::write_marked_text<L>(field::book_title.offset, uint16_t(shift + 4), frame);
    const uint16_t top = get(field::top_line), rows = get(field::text_rows);
    set(field::more_below, uint16_t(get(field::line_count) - top) > rows ? 1 : 0);
    // 162 bytes past the shift is row 1, column 1, at two bytes per cell.
    services::LineEnd row{book::find_chapter_line(top), uint16_t(shift + 162)};
    for (uint16_t n = rows; n != 0; --n) row = services::render_text_line<L>(row.next, row.row_start);
    // Lines are numbered from 1 on screen; the label is right-aligned to end at the cell that
    // write_number returns.
    const uint16_t left = services::write_number<L>(uint16_t(top + 1), uint16_t(shift + 154));
    services::write_right_aligned<L>(field::line_label.offset, left, frame);
    services::draw_scroll_arrows<L>();
}

void print_chapter() {
    set(field::print_stop, 0);
    // Every one of line_count lines is printed from the chapter's first line, each with its margin
    // and a newline.
    uint16_t line = book::find_chapter_line(0);
    for (uint16_t n = get(field::line_count); n != 0; --n) {
        services::print_margin<L>();
        line = services::print_marked_text<L>(line);
        services::print_newline<L>();
    }
}

void draw_quit_box() {
    const uint16_t anchor = get(field::dialog_anchor);
    services::draw_box<L>(uint16_t(anchor - 664), services::box_fill(24, 0x00), 5);
    services::write_marked_block<L>(field::quit_box.offset, uint16_t(anchor - 174), services::colour<L>(9));
    services::beep();
}

} // namespace

void run_exercise() {
    set(field::save_segment, uint16_t(pc::program_segment() + 0x1000));
    services::save_screen<L>();
    set(field::chapter_text, book::load_chapter_entry(0));
    set(field::top_line, 0);
    for (;;) {
        draw_view();
        switch (services::scan_code(services::read_key_upper())) {
        case 0x48: services::scroll_line_up<L>(); break;
        case 0x50: services::scroll_line_down<L>(); break;
        case 0x19: print_chapter(); break;
        case services::scan_esc: services::exit_reader<L>();
        // Waiting for a key keeps the box and the bell's effect on screen until the next key; the
        // next pass then redraws the view over the box.
        default: draw_quit_box(); services::wait_key(); break;
        }
    }
}

} // namespace services_test
