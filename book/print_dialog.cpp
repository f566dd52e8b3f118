// The print dialog: a box over the middle of the screen in which the user picks the chapters,
// the port, the closing form feeds and the left margin, and starts the printout. Everything is
// placed from dialog_anchor (row 13, column 39, moved by screen_shift; print_dialog_layout.h).
#include "book/book_layout.h"
#include "book/book_texts.h"
#include "book/fields.h"
#include "book/print_dialog_layout.h"
#include "book/reader.h"
#include "pc/pc.h"
#include "services/bell.h"
#include "services/keyboard.h"
#include "services/marked_text.h"
#include "services/number.h"
#include "services/print_dialog.h"
#include "services/screen.h"

namespace book {
namespace {

using L = Layout;

uint16_t anchor() { return get(field::dialog_anchor); }

// A name of a table of fixed-width names (its offset in the fixed texts), written with a budget
// of that width.
void write_option_name(uint16_t name, uint16_t width, uint16_t cell) {
    services::write_marked_text_limited<L>(uint16_t(fixed_texts() + name), cell, services::colour<L>(3), width);
}

void print_all_chapters() {
    for (uint16_t chapter = 0;;) {
        print_chapter(chapter);
        // A stop ends the run after the chapter in which it came.
        if (get(field::print_stop) == 1) return;
        chapter = uint16_t(chapter + 1);
        if (chapter >= get(field::chapter_count)) return;
    }
}

} // namespace

void run_print_dialog() {
    draw_print_dialog();
    for (;;) {
        const uint8_t scan_code = services::scan_code(services::read_key_upper());
        if (services::step_left_margin<L>(scan_code)) {
            services::beep();
            draw_print_dialog(); // blanks the margin field, so a shorter number leaves no digit
            continue;
        }
        switch (scan_code) {
        case services::scan_esc:
            return;
        case scan::c:
            set(field::print_scope, uint16_t((get(field::print_scope) + 1) & 1));
            break;
        case scan::p:
            set(field::print_port, uint16_t((get(field::print_port) + 1) & 3));
            break;
        case scan::f:
            set(field::print_form_feed, uint16_t((get(field::print_form_feed) + 1) & 1));
            break;
        case scan::enter:
            set(field::redraw, redraw_full);
            if (get(field::print_scope) == 1)
                print_all_chapters();
            else
                print_chapter(current_chapter());
            return;
        default:
            continue; // no bell, nothing drawn
        }
        services::beep();
        draw_print_values();
    }
}

void draw_print_dialog() {
    services::draw_print_dialog_box<L>(dialog::middle_rows, uint16_t(fixed_texts() + texts::print_dialog_texts));
    draw_print_values();
}

// The four values in colours[3], each ending on column K+9. The margin's digits take the
// attributes of the field that the dialog's texts leave in colours[3].
void draw_print_values() {
    write_option_name(uint16_t(texts::scope_names + (get(field::print_scope) != 0 ? scope_name_width : 0)),
                      scope_name_width, uint16_t(anchor() - dialog::scope_offset));
    write_option_name(uint16_t(texts::port_names + get(field::print_port) * port_name_width), port_name_width,
                      uint16_t(anchor() - dialog::port_offset));
    write_option_name(uint16_t(texts::form_feed_names + (get(field::print_form_feed) == 1 ? form_feed_name_width : 0)),
                      form_feed_name_width, uint16_t(anchor() + dialog::form_feed_offset));
    services::write_number<L>(get(field::left_margin), uint16_t(anchor() + dialog::margin_offset));
}

} // namespace book
