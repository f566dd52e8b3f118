// Entry functions through which the tests run each reader service on the simulated PC, as the
// book reader uses them. Arguments and results pass through a mailbox in near memory: the test
// writes the arguments, runs an entry, and reads the results back.
#pragma once
#include <stdint.h>

namespace services_test {

inline constexpr uint16_t mailbox = 0x0400;
inline constexpr uint16_t arguments = mailbox;       // 8 words
inline constexpr uint16_t results = mailbox + 0x10;  // 8 words

void call_write_marked_text_limited(); // text, cell, attribute, budget -> next, cell, attribute
void call_write_marked_text();         // text, cell, attribute -> next, cell, attribute
void call_write_right_aligned();       // text, cell, attribute -> next, cell, attribute
void call_write_marked_block();        // block, cell, attribute -> end mark, attribute
void call_render_text_line();          // line, row start -> next, row start
void call_render_text_lines();         // line, row start, count -> next, row start
void call_hex_digit_value();           // byte -> value
void call_to_upper();                  // byte -> byte
void call_draw_box();                  // cell, width, middle, attribute, frame set
void call_draw_screen_frame();         // attribute
void call_save_screen();
void call_exit_reader();
void call_read_key_upper();            // -> key
void call_write_number();              // value, cell -> cell
void call_beep();
void call_scroll_line_up();            // count: calls made
void call_scroll_line_down();          // count: calls made
void call_draw_scroll_arrows();
void call_print_char();                // text, count: bytes of text sent one by one
void call_print_newline();
void call_print_margin();
void call_print_marked_text();         // text -> next

} // namespace services_test
