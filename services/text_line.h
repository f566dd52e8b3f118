// The document line renderer: one line of a document (services/marked_text.h gives its
// markup, always in full here) drawn into one row of the text window.
#pragma once
#include <stdint.h>

#include "pc/pc.h"
#include "services/marked_text.h"
#include "services/reader_layout.h"
#include "services/text_page.h"

namespace services {

// Where the renderer stopped: the next line (past the NUL) and the start cell of the next row.
struct LineEnd {
    uint16_t next;
    uint16_t row_start;
};

// Draws one line into one row of text_width cells from row_start, starting in colours[1] and
// filling the rest of the row with blanks in the attribute in force. The row ends when its
// cells are spent, by a character or by a blank run (a run is cut at the row's end); the bytes
// behind are then not read.
template <class L> LineEnd render_text_line(uint16_t line, uint16_t row_start) {
    const uint32_t pen = make_pen(colour<L>(1), pc::near_read16(L::text_width()), TextStyle::whole_markup);
    const TextEnd end = write_text<L>(line, row_start, pen);
    put_cells(text_segment<L>(), end.cell, ' ', end.attribute, end.budget);
    return {end.next, uint16_t(row_start + 160)};
}

} // namespace services
