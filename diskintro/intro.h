// The disk introduction: start-up, its interrupt handlers and exit, and the interpreter of the
// compiled script that the image carries, with its statements. All state lives at the fixed
// places of intro_state.h; a statement is read from the statement buffer, and its handler is
// entered with the reading position on the byte after its statement letter.
#pragma once
#include <stdint.h>

#include "diskintro/intro_state.h"
#include "pc/pc.h"
#include "services/fields.h"

namespace diskintro {

using services::get;
using services::set;

inline uint8_t byte_at(uint16_t at) { return pc::near_read8(at); }
// The reading position behind a handler's kind letter; a statement that ends after its letter has
// none, and the reading stays on its NUL.
inline uint16_t after_kind(uint16_t at) { return uint16_t(at + (byte_at(at) != 0)); }

// The low byte of a script variable (the program writes only low bytes), and the whole word.
inline uint8_t variable(uint8_t v) { return pc::near_read8(variable_offset(v)); }
inline uint16_t variable_word(uint8_t v) { return pc::near_read16(variable_offset(v)); }
inline void set_variable(uint8_t v, uint8_t value) { pc::near_write8(variable_offset(v), value); }

// A saved vector: offset, then segment.
inline pc::FarAddress get_vector(const SettingsField& f) {
    return {pc::near_read16(uint16_t(f.offset + 2)), pc::near_read16(f.offset)};
}
inline void set_vector(const SettingsField& f, pc::FarAddress at) {
    pc::near_write16(f.offset, at.offset);
    pc::near_write16(uint16_t(f.offset + 2), at.segment);
}

inline bool mono_screen() { return get(field::screen_segment) == mono_segment; }

// ---- Start-up, handlers, the cursor and exit (start.cpp, handlers.cpp) -------------------------
[[noreturn]] void start_up();
void hook_dos_services();
void install_break_handlers();
pc::FarAddress catch_exit_code(pc::InterruptFrame frame);     // interrupt 21h
pc::FarAddress ignore_bios_break(pc::InterruptFrame frame);   // interrupt 1Bh
pc::FarAddress handle_ctrl_break(pc::InterruptFrame frame);   // interrupt 23h
pc::FarAddress fail_critical_error(pc::InterruptFrame frame); // interrupt 24h
// Asks whether to end the program until the answer is Y (it ends) or N: gives back that key,
// its character with bit 5 cleared.
uint16_t ask_terminate_job();
[[noreturn]] void exit_program();
void hide_cursor();
void set_cursor_lines(uint8_t start, uint8_t end);
void show_cursor();

// ---- Interpreter (interpreter.cpp) -------------------------------------------------------------
[[noreturn]] void run_script();
// Copies the statement at statement_pointer into the statement buffer, its NUL with it, and
// gives back the buffer's start.
uint16_t copy_statement();
void refresh_time_variables();

// ---- Expressions (expression.cpp) --------------------------------------------------------------
struct Argument {
    uint16_t value;
    bool given;
};
// Reads one argument from `at`, relative to `base` when it begins with an operator, `fallback`
// when it holds no term; `at` becomes argument_position.
Argument eval_argument(uint16_t& at, uint8_t base, uint8_t fallback);
uint16_t skip_blanks(uint16_t at);
// The two bytes equal once a-z are folded to A-Z.
bool upcase_pair(uint8_t a, uint8_t b);

// ---- Statements: each takes the reading position after its statement letter ----------------------
void exec_text_statement(uint16_t at);  // N and 5 (text.cpp)
void exec_print_statement(uint16_t at); // @
void exec_key_statement(uint16_t at);   // A (key_wait.cpp)
void exec_screen_statement(uint16_t at); // = (screen.cpp)
void exec_cursor_statement(uint16_t at); // >
void exec_break_statement(uint16_t at);  // W

// ---- Text output (text.cpp) ---------------------------------------------------------------------
void apply_text_functions(uint16_t text);
void draw_text(uint16_t text, uint8_t row);
void click_and_tick();

// ---- Key wait (key_wait.cpp) --------------------------------------------------------------------
// A key, a mouse event as the key it stands for, or 0 when the time-out ran out.
uint16_t wait_key_or_timeout();
// The key code of a mouse event, or 0 for none.
uint16_t poll_mouse_keys();
struct ClockReading {
    uint16_t minute;     // of the day, 0-1439
    uint16_t hundredths; // within the minute, 0-5999
};
ClockReading read_clock();

} // namespace diskintro
