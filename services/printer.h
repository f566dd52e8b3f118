// Printer output, one byte at a time through the BIOS printer service (LPT1, LPT2) or serial
// service (COM1, COM2), with the PRINTING box on the screen, three attempts on a parallel port
// and one on a serial port, the PRINT ERROR box with Retry and Abort, and Esc polled after each
// byte. The outcome shows only in print_stop.
#pragma once
#include <stdint.h>

#include "pc/pc.h"
#include "services/bell.h"
#include "services/keyboard.h"
#include "services/marked_text.h"
#include "services/reader_layout.h"

namespace services {

inline constexpr uint8_t print_error_attribute = 0x4F;
inline constexpr uint8_t form_feed = 0x0C;
// Both boxes stand 87 cells before the dialog anchor: rows 12-14, columns 32-46 for the anchor
// on row 13, column 39.
inline constexpr uint16_t print_box_offset = 174;

// One attempt per try left: true once the port took the byte. A parallel port takes it unless
// its status shows time-out (bit 0) or I/O error (bit 3); a serial port unless time-out (bit 7).
template <class L> bool send_print_byte(uint8_t byte) {
    const uint16_t port = pc::near_read16(L::print_port());
    if (port >= 2) return (pc::serial_send(uint8_t(port - 2), byte) & 0x80) == 0;
    for (;;) {
        if ((pc::printer_send(uint8_t(port), byte) & 0x09) == 0) return true;
        const uint8_t tries = uint8_t(pc::near_read8(L::print_tries()) - 1);
        pc::near_write8(L::print_tries(), tries);
        if (tries == 0) return false;
    }
}

// Sends one byte unless print_stop is set, then drains the keyboard: an Esc there stops the
// output from the next byte on; other keys are discarded.
template <class L> void print_char(uint8_t byte) {
    for (;;) {
        pc::near_write8(L::print_tries(), 3);
        if (pc::near_read8(L::print_stop()) != 0) break;
        const uint16_t box = uint16_t(pc::near_read16(L::dialog_anchor()) - print_box_offset);
        write_marked_block<L>(L::printing_box(), box, colour<L>(4));
        if (send_print_byte<L>(byte)) break;
        write_marked_block<L>(L::print_error_box(), box, print_error_attribute);
        beep();
        const uint8_t scan = scan_code(pc::key_read());
        if (scan == scan_esc || scan == scan_a) {
            pc::near_write8(L::print_stop(), 1);
            return;
        }
    }
    uint16_t key;
    while (pc::key_peek(&key)) {
        if (scan_code(pc::key_read()) == scan_esc) {
            pc::near_write8(L::print_stop(), 1);
            break;
        }
    }
}

// Counts the line in printed_lines, then sends CR LF.
template <class L> void print_newline() {
    pc::near_write16(L::printed_lines(), uint16_t(pc::near_read16(L::printed_lines()) + 1));
    print_char<L>(0x0D);
    print_char<L>(0x0A);
}

template <class L> void print_spaces(uint16_t count) {
    for (; count != 0; --count) print_char<L>(' ');
}

template <class L> void print_margin() { print_spaces<L>(pc::near_read16(L::left_margin())); }

// Sends a document line in its paper form and gives back the address past its NUL: control
// bytes as '_', blank runs as spaces, '#' codes with 'B', 'F' or a digit (upper case only)
// dropped, a '#' before any other byte dropped alone, every other byte ('~' included) as it
// is. "##" sends one '#', as the screen shows it: read as two lone '#', an author's literal
// '#' would never reach the paper. An 0xE0 right before the NUL sends nothing and the NUL
// still ends the line.
template <class L> uint16_t print_marked_text(uint16_t text) {
    for (;;) {
        const uint8_t b = pc::near_read8(text++);
        if (b == 0) return text;
        if (b < 0x20) {
            print_char<L>('_');
        } else if (b == 0xE0) {
            const uint8_t c = pc::near_read8(text);
            if (c == 0) continue;
            ++text;
            print_spaces<L>(uint8_t(c - 0x30));
        } else if (b >= 0xE1 && b <= 0xE8) {
            print_spaces<L>(uint8_t(b - 0xE0));
        } else if (b == '#') {
            const uint8_t c = pc::near_read8(text);
            if (c == '#') {
                ++text;
                print_char<L>('#');
            } else if (c == 'B' || c == 'F' || (c >= '0' && c <= '9')) {
                ++text;
            }
        } else {
            print_char<L>(b);
        }
    }
}

// Sends count document lines from `line` on, each behind the left margin and ended by CR LF,
// with a form feed whenever the lines on the page reach page_lines (after every line when it
// is 0). The printed_lines count goes on from where it stands.
template <class L> void print_lines(uint16_t line, uint16_t count) {
    for (; count != 0; --count) {
        print_margin<L>();
        line = print_marked_text<L>(line);
        print_newline<L>();
        if (pc::near_read16(L::printed_lines()) >= pc::near_read16(L::page_lines())) {
            print_char<L>(form_feed);
            pc::near_write16(L::printed_lines(), 0);
        }
    }
}

} // namespace services
