/*
 * Wraps each reader service, instantiated for book::Layout, as an entry without parameters so that
 * the tests can run it on the simulated PC. An entry reads its arguments from the mailbox words in
 * the order calls.h gives, calls the service and writes its results into the result words. Entries
 * without results leave those words as they were. Attribute and byte arguments take the low byte
 * of their word.
 */
#include "tests/services/calls.h"

#include "book/book_layout.h"
#include "pc/pc.h"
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

// Argument i is the word at arguments + 2*i; i from 0 to 7 stays within the 8 argument words.
uint16_t arg(uint8_t i) { return pc::near_read16(uint16_t(arguments + 2 * i)); }
void give(uint8_t i, uint16_t value) { pc::near_write16(uint16_t(results + 2 * i), value); }
// A text end fills three result words in the order next, cell, attribute, which is the order
// calls.h lists for the text writers.
void give(const services::TextEnd& end) {
    give(0, end.next);
    give(1, end.cell);
    give(2, end.attribute);
}

} // namespace

void call_write_marked_text_limited() {
    // The fourth word is the budget that limits the text.
    give(services::write_marked_text_limited<L>(arg(0), arg(1), uint8_t(arg(2)), arg(3)));
}
void call_write_marked_text() { give(services::write_marked_text<L>(arg(0), arg(1), uint8_t(arg(2)))); }
void call_write_right_aligned() { give(services::write_right_aligned<L>(arg(0), arg(1), uint8_t(arg(2)))); }
// A block returns only its end mark and attribute, so only result words 0 and 1 are written.
void call_write_marked_block() {
    const services::BlockEnd end = services::write_marked_block<L>(arg(0), arg(1), uint8_t(arg(2)));
    give(0, end.end_mark);
    give(1, end.attribute);
}

void call_render_text_line() {
    const services::LineEnd end = services::render_text_line<L>(arg(0), arg(1));
    give(0, end.next);
    give(1, end.row_start);
}
// Renders count lines in a row, each one starting from the previous line's next text and row
// start; a count of 0 hands the two inputs back unchanged.
void call_render_text_lines() {
    services::LineEnd end{arg(0), arg(1)};
    for (uint16_t n = arg(2); n != 0; --n) end = services::render_text_line<L>(end.next, end.row_start);
    give(0, end.next);
    give(1, end.row_start);
}
void call_hex_digit_value() { give(0, services::hex_digit_value(uint8_t(arg(0)))); }
void call_to_upper() { give(0, services::to_upper(uint8_t(arg(0)))); }

void call_draw_box() {
    services::draw_box<L>(arg(0), uint8_t(arg(1)), uint8_t(arg(2)), uint8_t(arg(3)), arg(4));
}
void call_draw_screen_frame() { services::draw_screen_frame<L>(uint8_t(arg(0))); }
void call_save_screen() { services::save_screen<L>(); }
void call_exit_reader() { services::exit_reader<L>(); }

void call_read_key_upper() { give(0, services::read_key_upper()); }
void call_write_number() { give(0, services::write_number<L>(arg(0), arg(1))); }
void call_beep() { services::beep(); }

void call_scroll_line_up() {
    // The count is the number of calls made; 0 makes none.
    for (uint16_t n = arg(0); n != 0; --n) services::scroll_line_up<L>();
}
void call_scroll_line_down() {
    for (uint16_t n = arg(0); n != 0; --n) services::scroll_line_down<L>();
}
void call_draw_scroll_arrows() { services::draw_scroll_arrows<L>(); }

void call_print_char() {
    // Sends the count of bytes starting at the text address, one at a time; the address wraps at
    // 16 bits, and arg(1) is read again from the mailbox on every pass.
    for (uint16_t i = 0; i < arg(1); ++i) services::print_char<L>(pc::near_read8(uint16_t(arg(0) + i)));
}
void call_print_newline() { services::print_newline<L>(); }
void call_print_margin() { services::print_margin<L>(); }
void call_print_marked_text() { give(0, services::print_marked_text<L>(arg(0))); }

} // namespace services_test
