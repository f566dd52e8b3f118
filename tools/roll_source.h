// A roll as its source describes it. The source is UTF-8 text: settings first, then the
// document, one source line for each line of the roll:
//
//   @title TEXT              the roll's title (required; '#' and '~' codes allowed)
//   @colours B0 ... B9       the colour table, ten hexadecimal bytes
//   @mono_colours B0 ... B9  the table used on a monochrome screen
//   @screen_shift 0|8        8 moves the whole layout four columns to the right
//   @ask_before_quit yes|no  Esc asks before it quits
//   @print_enabled yes|no    P opens the print dialog
//   @hide_line_number yes|no no line counter on the top border
//   @page_lines N            printed lines per page; 0: a form feed after every line
//
// Blank lines among the settings are skipped; the document begins with the first line behind
// the last setting (a blank one too: publishers leave line 0 empty). "@@" at the start of a
// line is a literal '@'. The builder adds the closing 1Ah line.
#pragma once
#include <string_view>
#include <vector>

#include "formats/roll_image.h"

namespace tools {

// A roll as its source describes it: what its image holds, with the source line of each
// document line.
struct RollDescription : formats::RollContents {
    std::vector<int> source_lines;
};

// The cells the title may take on row 0, from column 2: up to the frame's corner, and when the
// line counter shows, up to the blank in front of the widest counter the document needs.
unsigned max_roll_title_cells(const RollDescription& roll);

// Reads a UTF-8 roll source. Throws SourceError with every fault found.
RollDescription parse_roll_source(std::string_view source);

} // namespace tools
