/*
 * Turns the PC text page's character and attribute bytes into terminal styles and ANSI text.
 * cell_style maps one attribute. page_as_ansi walks the rows, leaving out blank cells at the end
 * of each row (row_end) and blank rows at the end of the page (page_rows_kept). It writes a style
 * sequence only where the style changes.
 */
#include "console/cell_style.h"

#include <algorithm>

#include "machine/cp437.h"

namespace console {
namespace {

// The PC orders its colour bits blue, green, red; terminals red, green, blue.
uint8_t ansi_colour(uint8_t pc) {
    // Swaps bits 0 and 2 and keeps bits 1 and 3: PC 1 (blue) gives 4, and PC 6 (red and green)
    // gives 3.
    return uint8_t((pc & 0x0A) | ((pc & 0x01) << 2) | ((pc & 0x04) >> 2));
}

bool shows_blank(uint8_t ch) { return ch == 0x00 || ch == 0x20 || ch == 0xFF; }

std::string sgr(const CellStyle& s) {
    std::string out = "\x1b[0";
    // Foregrounds 0-7 give 30-37, and bright 8-15 give 90-97: 12 writes ";94".
    out += s.fg < 8 ? ";3" + std::to_string(s.fg) : ";9" + std::to_string(s.fg - 8);
    out += ";4" + std::to_string(s.bg);
    if (s.blink) out += ";5";
    if (s.underline) out += ";4";
    return out + "m";
}

} // namespace

CellStyle cell_style(uint8_t attribute, bool mono) {
    CellStyle s;
    s.blink = (attribute & 0x80) != 0;
    // The background takes only three bits, because bit 7 is read as blink.
    const uint8_t fg = attribute & 0x07, bg = (attribute >> 4) & 0x07;
    const bool bright = (attribute & 0x08) != 0;
    if (!mono) {
        s.fg = uint8_t(ansi_colour(fg) | (bright ? 8 : 0));
        s.bg = ansi_colour(bg);
        return s;
    }
    // In mono, only black on black and black on white are kept as they are.
    if (fg == 0 && bg == 0) { // invisible
        s.fg = 0;
        s.bg = 0;
    } else if (fg == 0 && bg == 7) { // reverse
        s.fg = 0;
        s.bg = 7;
    } else { // light on black whatever the background bits say; foreground 1 underlines
        s.fg = bright ? 15 : 7;
        s.bg = 0;
        s.underline = fg == 1;
    }
    return s;
}

namespace {

bool blank_at(const std::array<uint8_t, 4000>& page, bool mono, int cell) {
    const CellStyle s = cell_style(page[2 * cell + 1], mono);
    // A blank character still counts as content when a background colour or an underline would
    // show.
    return shows_blank(page[2 * cell]) && s.bg == 0 && !s.underline;
}

// Where the row's last cell that shows something ends.
int row_end(const std::array<uint8_t, 4000>& page, bool mono, int row) {
    int end = 80;
    while (end > 0 && blank_at(page, mono, row * 80 + end - 1)) --end;
    return end;
}

} // namespace

int page_rows_kept(const std::array<uint8_t, 4000>& page, bool mono, int rows_at_least) {
    int rows = 25;
    while (rows > std::clamp(rows_at_least, 0, 25) && row_end(page, mono, rows - 1) == 0) --rows;
    return rows;
}

std::string page_as_ansi(const std::array<uint8_t, 4000>& page, bool mono, int rows_at_least) {
    const int rows = page_rows_kept(page, mono, rows_at_least);
    std::string out;
    for (int row = 0; row < rows; ++row) {
        const int end = row_end(page, mono, row);
        CellStyle current;
        for (int column = 0; column < end; ++column) {
            const int cell = row * 80 + column;
            const CellStyle s = cell_style(page[2 * cell + 1], mono);
            // The first cell of a row always writes its style, since current starts as the default
            // style. Each sequence begins with a reset.
            if (column == 0 || !(s == current)) out += sgr(s);
            current = s;
            machine::append_utf8(out, machine::cp437_glyph(page[2 * cell]));
        }
        out += end > 0 ? "\x1b[0m\n" : "\n";
    }
    return out;
}

} // namespace console
