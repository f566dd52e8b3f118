/*
 * Drives BIOS video service 10h on a Machine and checks text memory, cursors and machine-side
 * state. Teletype writes, cursor handling, bells, scrolling, page selection and the border colour
 * are all covered.
 */
#include <gtest/gtest.h>

#include "call.h"

namespace machine {
namespace {

using test::ah;
using test::call;

// Sends one AH=0Eh call per character, with the character in AL.
void teletype(Machine& m, std::string_view text) {
    for (char c : text) {
        Regs r = ah(0x0E);
        r.set_al(uint8_t(c));
        call(m, 0x10, r);
    }
}

std::string row_start(const Machine& m, int row, size_t n) { return m.row_bytes(row).substr(0, n); }

TEST(Video, ModeAndPageChooseTheTextSegment) {
    struct Case {
        MachineOptions options;
        uint8_t mode, page;
        uint16_t segment;
    };
    // Each colour page sits 100h paragraphs above B800h, so page 7 is at BF00h. Mono mode 7
    // reports page 0 and uses B000h even with active_page 3.
    const Case cases[] = {
        {{}, 3, 0, 0xB800},
        {{.active_page = 1}, 3, 1, 0xB900},
        {{.active_page = 7}, 3, 7, 0xBF00},
        {{.mono = true, .active_page = 3}, 7, 0, 0xB000},
    };
    for (const auto& c : cases) {
        Machine m(c.options);
        const Regs r = call(m, 0x10, ah(0x0F));
        EXPECT_EQ(r.al(), c.mode);
        EXPECT_EQ(r.ah(), 80);
        EXPECT_EQ(r.bh(), c.page);
        EXPECT_EQ(m.text_segment(), c.segment);
        // Teletype writes where the program's own text page is.
        teletype(m, "x");
        EXPECT_EQ(m.read8(c.segment, 0), 'x');
        EXPECT_EQ(m.char_at(0, 0), 'x');
        EXPECT_EQ(m.attr_at(0, 0), 0x07);
    }
}

TEST(Video, EachPageHasItsCursorAndAllShareOneShape) {
    Machine m;
    EXPECT_EQ(m.cursor_shape(), 0x0607);
    // BH picks the page and DX holds row and column, so pages 1 and 2 each keep their own position
    // while page 0 stays at 0000h.
    call(m, 0x10, ah(0x02, 0x0100, 0, 0x0A05)); // page 1: row 10, column 5
    call(m, 0x10, ah(0x02, 0x0200, 0, 0x1800)); // page 2: row 24, column 0
    // The shape set through CX is shared by every page, so page 1 reports it too.
    call(m, 0x10, ah(0x01, 0, 0x2000));         // hidden
    const Regs p1 = call(m, 0x10, ah(0x03, 0x0100));
    EXPECT_EQ(p1.dx, 0x0A05);
    EXPECT_EQ(p1.cx, 0x2000);
    EXPECT_EQ(call(m, 0x10, ah(0x03, 0x0200)).dx, 0x1800);
    EXPECT_EQ(m.cursor_pos(0), 0x0000);
    EXPECT_EQ(m.cursor_shape(), 0x2000);

    Machine mono({.mono = true});
    EXPECT_EQ(mono.cursor_shape(), 0x0B0C);
}

TEST(Video, TeletypeMovesTheCursorAndRingsTheBell) {
    Machine m;
    int rung = 0;
    m.on_bell = [&] { ++rung; };
    // CR and LF put C at row 1. The two BS move back to column 0, E overwrites C, and the cursor
    // ends at row 1, column 1.
    teletype(m, "AB\r\nCD\b\bE\a");
    EXPECT_EQ(row_start(m, 0, 3), "AB ");
    EXPECT_EQ(row_start(m, 1, 3), "ED "); // BS moves back without erasing; BEL writes nothing
    EXPECT_EQ(m.cursor_pos(0), 0x0101);
    EXPECT_EQ(m.bell_count(), 1);
    EXPECT_EQ(rung, 1);

    teletype(m, "\r\b");                   // BS at column 0 stays
    EXPECT_EQ(m.cursor_pos(0), 0x0100);
    // Starting from row 1, column 0, 80 characters fill the row and the 81st wraps to row 2.
    teletype(m, std::string(81, 'w'));     // the 81st lands on the next row
    EXPECT_EQ(m.char_at(2, 0), 'w');
    EXPECT_EQ(m.cursor_pos(0), 0x0201);
}

TEST(Video, TeletypeScrollsThePageAtTheBottom) {
    Machine m({.active_page = 2});
    const uint16_t seg = m.text_segment();
    // Column 0 of each row gets a letter from a to y, so a scroll of one row shows as row 0
    // becoming b.
    for (int row = 0; row < 25; ++row) m.write8(seg, uint16_t(row * 160), uint8_t('a' + row));
    m.write8(seg, 24 * 160 + 3 * 2 + 1, 0x1E); // the attribute under the cursor
    call(m, 0x10, ah(0x02, 0x0200, 0, 0x1803));
    // LF moves down without returning, so the column stays 3 after the page scrolls up.
    teletype(m, "\n");
    EXPECT_EQ(m.char_at(0, 0), 'b');
    EXPECT_EQ(m.char_at(23, 0), 'y');
    EXPECT_EQ(m.char_at(24, 0), ' ');
    EXPECT_EQ(m.attr_at(24, 0), 0x1E);
    EXPECT_EQ(m.cursor_pos(2), 0x1803);

    // Row 24, column 79: the z is written, then the scroll lifts it to row 23 and the cursor wraps
    // to row 24, column 0.
    call(m, 0x10, ah(0x02, 0x0200, 0, 0x184F)); // the last cell: writing it scrolls too
    teletype(m, "z");
    EXPECT_EQ(m.char_at(23, 79), 'z');
    EXPECT_EQ(m.cursor_pos(2), 0x1800);
    // Page 0 was not touched.
    EXPECT_EQ(m.read8(0xB800, 0), ' ');
}

TEST(Video, BorderColour) {
    Machine m;
    // BX=0002h gives BH 0 and BL 2, which sets the border to 2.
    call(m, 0x10, ah(0x0B, 0x0002));
    EXPECT_EQ(m.border_colour(), 2);
    call(m, 0x10, ah(0x0B, 0x0105)); // BH 1 selects a palette, not the border
    EXPECT_EQ(m.border_colour(), 2);
}

} // namespace
} // namespace machine
