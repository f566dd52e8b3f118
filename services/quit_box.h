// The quit prompt's box, drawn over whatever the screen shows; nothing behind it is cleared or
// saved, and the loop's full redraw removes it when the quit is cancelled.
#pragma once
#include <stdint.h>

#include "pc/pc.h"
#include "services/bell.h"
#include "services/marked_text.h"
#include "services/reader_layout.h"

namespace services {

// The box's first row stands one row up and 7 columns left of dialog_anchor.
inline constexpr uint16_t quit_box_offset = 174;

// Draws the text block quit_box in colours[9] and rings the bell.
template <class L> void show_quit_box(uint16_t quit_box) {
    write_marked_block<L>(quit_box, uint16_t(pc::near_read16(L::dialog_anchor()) - quit_box_offset), colour<L>(9));
    beep();
}

} // namespace services
