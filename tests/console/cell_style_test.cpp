// Text attributes to terminal colours, and the page as text for the terminal's ordinary screen.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "console/cell_style.h"

namespace {

using console::CellStyle;

struct StyleCase {
    uint8_t attribute;
    bool mono;
    CellStyle style; // fg, bg (ANSI order), blink, underline
};

TEST(CellStyle, AttributesGiveTerminalColours) {
    const StyleCase cases[] = {
        // Colour: the PC's blue-green-red bits become the terminal's red-green-blue order.
        {0x07, false, {7, 0, false, false}},  // light grey on black
        {0x1F, false, {15, 4, false, false}}, // bright white on blue
        {0x4E, false, {11, 1, false, false}}, // yellow on red
        {0x30, false, {0, 6, false, false}},  // black on cyan
        {0x06, false, {3, 0, false, false}},  // brown
        {0x0C, false, {9, 0, false, false}},  // bright red
        {0x09, false, {12, 0, false, false}}, // bright blue
        {0x5D, false, {13, 5, false, false}}, // bright magenta on magenta
        {0x08, false, {8, 0, false, false}},  // dark grey
        {0xF1, false, {4, 7, true, false}},   // bit 7 blinks, the background stays dark
        {0x00, false, {0, 0, false, false}},
        // Monochrome: normal, bright, underlined, reverse, invisible.
        {0x07, true, {7, 0, false, false}},
        {0x0F, true, {15, 0, false, false}},
        {0x01, true, {7, 0, false, true}},
        {0x09, true, {15, 0, false, true}},
        {0x70, true, {0, 7, false, false}},
        {0xF0, true, {0, 7, true, false}},
        {0x00, true, {0, 0, false, false}},
        {0x88, true, {0, 0, true, false}},
        {0x4F, true, {15, 0, false, false}}, // other backgrounds show light on black
        {0x17, true, {7, 0, false, false}},
    };
    for (const StyleCase& c : cases)
        EXPECT_EQ(console::cell_style(c.attribute, c.mono), c.style)
            << std::hex << "attribute " << int(c.attribute) << (c.mono ? " mono" : " colour");
}

std::array<uint8_t, 4000> blank_page(uint8_t attribute = 0x07) {
    std::array<uint8_t, 4000> page{};
    for (size_t i = 0; i < page.size(); i += 2) {
        page[i] = ' ';
        page[i + 1] = attribute;
    }
    return page;
}

void put(std::array<uint8_t, 4000>& page, int row, int column, std::string_view text,
         uint8_t attribute) {
    for (char c : text) {
        page[2 * (row * 80 + column)] = uint8_t(c);
        page[2 * (row * 80 + column) + 1] = attribute;
        ++column;
    }
}

TEST(PageAsAnsi, RowsEndAtTheirLastVisibleCellAndTheTextEndsAtTheLastUsedRow) {
    auto page = blank_page();
    put(page, 0, 0, "Hi", 0x07);
    put(page, 2, 3, "\x01\xC4", 0x1E); // smiling face and a frame line, yellow on blue
    EXPECT_EQ(console::page_as_ansi(page, false),
              "\x1b[0;37;40mHi\x1b[0m\n"
              "\n"
              "\x1b[0;37;40m   \x1b[0;93;44m\u263A\u2500\x1b[0m\n");
    // With the cursor on row 5, what follows starts there: rows 3 and 4 stand blank before it.
    EXPECT_EQ(console::page_as_ansi(page, false, 5), console::page_as_ansi(page, false) + "\n\n");
    EXPECT_EQ(console::page_as_ansi(page, false, 1), console::page_as_ansi(page, false));
}

TEST(PageAsAnsi, ColouredBlanksAreKeptAndStylesChangeOnlyWhereTheyDiffer) {
    auto page = blank_page(0x00);
    put(page, 0, 0, "ab", 0x70);
    put(page, 0, 2, "c ", 0x0F);
    put(page, 0, 4, "  ", 0x40); // a red bar of blanks
    EXPECT_EQ(console::page_as_ansi(page, false),
              "\x1b[0;30;47mab\x1b[0;97;40mc \x1b[0;30;41m  \x1b[0m\n");
    // In monochrome the same bytes are reverse, bright, and light on black (trimmed).
    EXPECT_EQ(console::page_as_ansi(page, true), "\x1b[0;30;47mab\x1b[0;97;40mc\x1b[0m\n");
}

TEST(PageAsAnsi, AnEmptyPageGivesNothing) {
    EXPECT_EQ(console::page_as_ansi(blank_page(), false), "");
    auto page = blank_page(0x00);
    put(page, 24, 0, "\xFF", 0x07); // the non-breaking blank
    EXPECT_EQ(console::page_as_ansi(page, false), "");
}

TEST(PageAsAnsi, BlinkAndUnderlineAreKept) {
    auto page = blank_page(0x00);
    put(page, 0, 0, "x", 0x81);
    EXPECT_EQ(console::page_as_ansi(page, true), "\x1b[0;37;40;5;4mx\x1b[0m\n");
}

} // namespace
