// How a cell of the PC's text page looks on a terminal: the attribute byte turned into terminal
// colours (ANSI order: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white,
// plus 8 for the bright forms) and text attributes. No terminal is needed to use these.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace console {

struct CellStyle {
    uint8_t fg = 7; // 0-15
    uint8_t bg = 0; // 0-7: with blink on, bit 7 of the attribute blinks instead of brightening
    bool blink = false;
    bool underline = false;
    bool operator==(const CellStyle&) const = default;
};

// The style of `attribute` in a colour mode (3), or in the monochrome mode 7, where the byte
// means normal, bright, underlined, reverse or invisible text.
CellStyle cell_style(uint8_t attribute, bool mono);

// The text page as lines of UTF-8 with ANSI colour sequences, for the ordinary screen of a
// terminal: what the program left on its screen stays visible after it ends. Blank cells on
// black at the end of a row and blank rows at the end of the page are left out, but for the
// first `rows_at_least` rows: given the cursor's row, what follows the page starts on that row,
// as on DOS after the program.
std::string page_as_ansi(const std::array<uint8_t, 4000>& page, bool mono, int rows_at_least = 0);
// How many lines page_as_ansi gives.
int page_rows_kept(const std::array<uint8_t, 4000>& page, bool mono, int rows_at_least = 0);

} // namespace console
