// The roll reader: start-up with the command-line start line, the one scrolling view of the
// document, the quit prompt, the print dialog and the printout of the whole document. Its
// state lives in RollSettings, but for the print state, which it keeps with its code.
#pragma once
#include <stdint.h>

#include "roll/roll_layout.h"
#include "services/marked_text.h"

namespace roll {

// ---- Start-up, view and keys -------------------------------------------------------------------
[[noreturn]] void start_roll();
[[noreturn]] void run_roll_view();
// The frame, title and status text when redraw is above redraw_body; the line counter on every
// call, unless it is hidden or the document fits the window.
void draw_view_header();
// Dispatches on the key's scan code alone.
void handle_view_key(uint16_t key);
// Esc: quits at once, or asks first when ask_before_quit is 1 and comes back with
// redraw_full when the answer is the N key.
void ask_quit();
// Gives the cursor shape and the screen back and ends the program with exit code 0.
[[noreturn]] void exit_reader();

// ---- Document ----------------------------------------------------------------------------------
// The address of document line n (from 0); callers keep n below line_count.
uint16_t find_line(uint16_t n);

// ---- Print dialog and printout -----------------------------------------------------------------
void run_print_dialog();
void draw_print_dialog();
void print_document();

// The roll's one marked-text writer: the whole markup of document lines within a budget.
inline services::TextEnd render_marked_text(uint16_t text, uint16_t cell, uint8_t attribute, uint16_t budget) {
    return services::write_marked_text_limited<Layout>(text, cell, attribute, budget);
}

} // namespace roll
