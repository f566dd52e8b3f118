// What the readers' print dialogs share: the box over the middle of the screen, placed from
// dialog_anchor (row R, column K), and the left margin's keys.
#pragma once
#include <stdint.h>

#include "pc/pc.h"
#include "services/keyboard.h"
#include "services/marked_text.h"
#include "services/reader_layout.h"
#include "services/screen.h"
#include "services/scrolling.h"

namespace services {

// Byte offsets before dialog_anchor.
inline constexpr uint16_t dialog_black_area_offset = 664; // row R-4, column K-12
inline constexpr uint16_t dialog_box_offset = 500;        // row R-3, column K-10
inline constexpr uint16_t dialog_texts_offset = 498;      // row R-3, column K-9

// The black area and the box as draw_box takes them: the cells between the side columns, and
// the middle rows for a dialog whose box has middle_rows (the black area has a row more above
// and below).
inline constexpr uint8_t dialog_black_area_width = 24;
inline constexpr uint8_t dialog_box_width = 20;
inline constexpr uint8_t dialog_black_area_middle(uint8_t middle_rows) { return uint8_t(middle_rows + 2); }

// Sets redraw_full (the view is drawn anew after the dialog) and clears print_stop (every
// printout starts afresh); blanks the dialog's area black, 26 cells wide and middle_rows + 5
// rows high; draws the box, 22 cells wide and middle_rows + 3 rows high, in colours[2]; and
// writes the text block `texts` from the box's top border on, starting in colours[2].
template <class L> BlockEnd draw_print_dialog_box(uint8_t middle_rows, uint16_t texts) {
    pc::near_write8(L::redraw(), redraw_full);
    pc::near_write8(L::print_stop(), 0);
    const uint16_t anchor = pc::near_read16(L::dialog_anchor());
    draw_box<L>(uint16_t(anchor - dialog_black_area_offset), box_fill(dialog_black_area_width, 0x00),
                dialog_black_area_middle(middle_rows));
    draw_box<L>(uint16_t(anchor - dialog_box_offset), box_fill(dialog_box_width, colour<L>(2)), middle_rows);
    return write_marked_block<L>(texts, uint16_t(anchor - dialog_texts_offset), colour<L>(2));
}

// The margin keys: keypad + and = add 1 (16-bit: 65,535 + 1 gives 0), keypad - and - take 1
// away but not below 0. False for any other key.
template <class L> bool step_left_margin(uint8_t scan_code) {
    uint16_t margin = pc::near_read16(L::left_margin());
    if (scan_code == scan::keypad_plus || scan_code == scan::equals) {
        margin = uint16_t(margin + 1);
    } else if (scan_code == scan::keypad_minus || scan_code == scan::minus) {
        if (margin != 0) margin = uint16_t(margin - 1);
    } else {
        return false;
    }
    pc::near_write16(L::left_margin(), margin);
    return true;
}

} // namespace services
