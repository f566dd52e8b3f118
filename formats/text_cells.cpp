/*
 * Walks a text byte by byte and sorts each byte into a code that takes no cell, a blank run that
 * takes several cells, or a byte shown in one cell. document_line_fault checks for an unfinished
 * code first, then for the cell limit.
 */
#include "formats/text_cells.h"

namespace formats {
namespace {

bool is_hex_digit(uint8_t b) {
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f');
}

// '#' followed by one of these changes the attribute and takes no cell.
bool is_hash_code_letter(uint8_t c) {
    return c == 'B' || c == 'b' || c == 'F' || c == 'f' || (c >= '0' && c <= '9');
}

} // namespace

unsigned count_cells(std::string_view bytes, Markup markup) {
    const bool document = markup == Markup::document_line;
    unsigned cells = 0;
    size_t i = 0;
    while (i < bytes.size()) {
        const auto b = uint8_t(bytes[i++]);
        if (document && b == 0xE0) {
            // The count is the next byte less 0x30, wrapped to 0..255: '5' gives 5 cells, and 0x2F
            // gives 255, which the cell limit then catches. A final 0xE0 with no byte behind it
            // takes no cell.
            if (i < bytes.size()) cells += uint8_t(uint8_t(bytes[i++]) - 0x30);
        } else if (document && b >= 0xE1 && b <= 0xE8) {
            // One byte stands for a run of 1 to 8 blank cells.
            cells += b - 0xE0u;
        } else if (b == '#' && i < bytes.size()) {
            // The byte after a '#' is either a code (no cell) or shown as it is.
            if (!is_hash_code_letter(uint8_t(bytes[i++]))) ++cells;
        } else if (document && b == '~' && i + 1 < bytes.size() && is_hex_digit(uint8_t(bytes[i])) &&
                   is_hex_digit(uint8_t(bytes[i + 1]))) {
            // A '~' with two hex digits is a colour code and takes no cell; a '~' without them
            // falls through and is shown.
            i += 2;
        } else {
            // A '#' that is the text's last byte lands here and counts as one cell.
            ++cells;
        }
    }
    return cells;
}

uint8_t unfinished_code(std::string_view bytes, Markup markup) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = uint8_t(bytes[i]);
        if (b != '#' && !(b == 0xE0 && markup == Markup::document_line)) continue;
        // Skipping the code's second byte keeps "##" from being read as two codes, so "a##" has no
        // unfinished code but "a###" does.
        if (i + 1 == bytes.size()) return b;
        ++i; // the code's second byte
    }
    return 0;
}

std::string document_line_fault(std::string_view line) {
    switch (unfinished_code(line, Markup::document_line)) {
    case '#': return "a '#' ends the line; write ## for a '#' character";
    case 0xE0: return "a blank run (E0h) ends the line without its count";
    default: break;
    }
    // Cells are counted only when no code is unfinished, so the message names that fault first.
    const unsigned cells = count_cells(line, Markup::document_line);
    if (cells > max_line_cells)
        return "the line takes " + std::to_string(cells) + " cells; at most " +
               std::to_string(max_line_cells) + " fit a window row";
    return {};
}

} // namespace formats
