// The interrupt handlers that stay installed while the script runs, the Ctrl-C question and the
// one way out of the program.
#include "diskintro/intro.h"

namespace diskintro {
namespace {

using Frame = pc::InterruptFrame;

constexpr uint8_t terminate_with_code = 0x4C;
constexpr uint8_t fail = 3; // the critical-error answer
constexpr uint8_t case_bit = 0x20;

} // namespace

// Records the return code of a terminate request made by other code while the program runs;
// every request goes on to DOS as it came.
pc::FarAddress catch_exit_code(Frame frame) {
    const uint16_t ax = frame.get(Frame::ax);
    if (ax >> 8 == terminate_with_code) set_variable('A', uint8_t(ax));
    return get_vector(field::saved_dos_vector);
}

// Ctrl-Break: nothing of the program's own, and DOS is not told; the key code that the BIOS
// leaves for it is read by a wait like any other key.
pc::FarAddress ignore_bios_break(Frame) {
    pc::enable_interrupts();
    return pc::return_from_interrupt;
}

// A Ctrl-C that DOS sees: ignored in break mode A, so the DOS call goes on; it ends the program
// in any other mode. The ending makes DOS calls that look for Ctrl-C again, so from its start
// the mode is A: each further Ctrl-C typed ahead is then taken by DOS and ignored, one at a
// time, instead of entering this handler once more inside the last and overrunning the stack.
pc::FarAddress handle_ctrl_break(Frame) {
    pc::enable_interrupts();
    if (get(field::break_mode) == 'A') return pc::return_from_interrupt;
    set(field::break_mode, 'A');
    pc::dos_set_process(pc::program_segment());
    pc::dos_write_string(field::break_message.offset);
    exit_program();
}

pc::FarAddress fail_critical_error(Frame frame) {
    pc::enable_interrupts();
    frame.set(Frame::ax, uint16_t((frame.get(Frame::ax) & 0xFF00) | fail));
    return pc::return_from_interrupt;
}

uint16_t ask_terminate_job() {
    for (;;) {
        pc::dos_write_string(field::terminate_question.offset);
        const uint16_t key = pc::key_read();
        const uint8_t answer = uint8_t(key & ~case_bit);
        if (answer == 'N') return uint16_t((key & 0xFF00) | answer);
        if (answer == 'Y') exit_program();
    }
}

// The screen stays as the script left it; DOS puts back the Ctrl-C and critical-error vectors.
void exit_program() {
    show_cursor();
    pc::dos_set_vector(0x1B, get_vector(field::saved_break_vector));
    pc::dos_set_vector(0x21, get_vector(field::saved_dos_vector));
    pc::dos_set_process(pc::program_segment());
    pc::dos_terminate(variable('A'));
}

void set_cursor_lines(uint8_t start, uint8_t end) { pc::video_set_cursor_shape(uint16_t(start << 8 | end)); }

// Bit 5 of the start line switches the cursor off.
void hide_cursor() { set_cursor_lines(0x20, 0x00); }

// cursor_size scan lines at the bottom of the cell: lines up to 12 on a monochrome screen, up
// to 7 on a colour one.
void show_cursor() {
    const uint8_t size = uint8_t(get(field::cursor_size));
    if (size == 0) return hide_cursor();
    const uint8_t end = mono_screen() ? 12 : 7;
    set_cursor_lines(uint8_t(end - size), end);
}

} // namespace diskintro
