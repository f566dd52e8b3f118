// The book reader: start-up and the screen loop with its two states, the chapter index and the
// chapter view, the quit prompt, the print dialog and the chapter printout. All state lives in
// BookSettings; a key handler only sets fields and raises the redraw level, and the next pass
// of the loop draws the state that the fields name.
#pragma once
#include <stdint.h>

#include "services/scrolling.h"

namespace book {

// How much of the screen the next pass draws (the field redraw).
using services::redraw_none;              // index: the bar; chapter view: position text, rows, arrows
using services::redraw_body;              // 2: the chapter window moved; drawn as redraw_none
inline constexpr uint8_t redraw_list = 4; // the index frame and list as well
using services::redraw_full;              // everything

namespace scan = services::scan;
using services::repeat;

// ---- Start-up and screen loop ----------------------------------------------------------------
[[noreturn]] void start_book();
// Esc on either screen: quits at once, or asks first when ask_before_quit is 1 and comes back
// with redraw_full when the answer is N.
void ask_quit();
// Waits for a key, sets redraw_none and gives back the key's scan code.
uint8_t next_key();

// ---- Index ------------------------------------------------------------------------------------
void run_index();
void draw_index_frame();
// Where draw_index_entry leaves off: the next chapter, its row's number cell, its title.
struct IndexEntry {
    uint16_t chapter;
    uint16_t number_cell;
    uint16_t title;
};
IndexEntry draw_index_entry(IndexEntry entry);
void paint_index_bar();
void handle_index_key(uint8_t scan_code);
void select_previous_chapter();
void select_next_chapter();
// The chapter under the index cursor, from 0.
uint16_t current_chapter();

// ---- Chapter view -----------------------------------------------------------------------------
void open_chapter();
void run_chapter_view();
// The position text's chapter part ends this many bytes (six cells) left of where the line
// part's label ends: on the leading blank of a six-cell label such as " Line ".
inline constexpr uint16_t chapter_part_step = 12;
void draw_chapter_header();
void handle_chapter_key(uint8_t scan_code);
void return_to_index();

// ---- Print dialog and printout ----------------------------------------------------------------
void run_print_dialog();
void draw_print_dialog();
void draw_print_values();
void print_chapter(uint16_t chapter);
void print_rule_line();
void print_chapter_heading(uint16_t chapter);

} // namespace book
