/*
 * Tests the screen services. It covers boxes drawn from a fill word and a middle-row count, the
 * full-screen frame with and without screen_shift, and saving the text page and then restoring it
 * on exit. The bytes behind the 2000 visible cells are checked too.
 */
#include <string>

#include "book/book_settings.h"
#include "services/screen.h"
#include "tests/services/fixture.h"

namespace services_test {
namespace {

class Screen : public ServicesTest {
protected:
    // The character and attribute bytes of the text page at 0xB800, past the visible cells too.
    uint8_t page_byte(uint16_t offset) const { return m.read8(0xB800, offset); }
};

// The box starts at the given cell with nothing above or to the left of it. Its width is the fill
// width plus the two sides, and the middle count gives one more middle row than its value: a count
// of 1 gives two middle rows, four rows in all.
TEST_F(Screen, BoxOfOneMiddleRowHasFourRows) {
    services::draw_box<L>(cell(5, 10), services::box_fill(3, 0x1E), 1);
    EXPECT_EQ(chars(cell(4, 10), 5), std::string(5, '\xFA'));
    EXPECT_EQ(chars(cell(5, 9), 7), "\xFA\xDA\xC4\xC4\xC4\xBF\xFA");
    EXPECT_EQ(chars(cell(6, 10), 5), "\xB3   \xB3");
    EXPECT_EQ(chars(cell(7, 10), 5), "\xB3   \xB3");
    EXPECT_EQ(chars(cell(8, 10), 5), "\xC0\xC4\xC4\xC4\xD9");
    EXPECT_EQ(chars(cell(9, 10), 5), std::string(5, '\xFA'));
    for (int row = 5; row <= 8; ++row)
        for (int column = 10; column <= 14; ++column) EXPECT_EQ(attr_at(cell(row, column)), 0x1E);
}

// A width of 0 leaves only the two side cells per row. A count of 2 gives three middle rows, and
// attribute 0x00 is still written.
TEST_F(Screen, BoxOfWidthZeroHasTwoCellsARow) {
    services::draw_box<L>(cell(5, 10), services::box_fill(0, 0x00), 2);
    const char* rows[] = {"\xDA\xBF", "\xB3\xB3", "\xB3\xB3", "\xB3\xB3", "\xC0\xD9"};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(chars(cell(5 + row, 10), 3), std::string(rows[row]) + "\xFA");
        EXPECT_EQ(attr_at(cell(5 + row, 10)), 0x00);
    }
    EXPECT_EQ(char_at(cell(10, 10)), untouched_char);
}

// A count of 0 still gives one middle row, so the box has three rows.
TEST_F(Screen, BoxOfNoMiddleCountHasOneMiddleRow) {
    services::draw_box<L>(cell(5, 10), services::box_fill(1, 0x07), 0);
    EXPECT_EQ(chars(cell(6, 10), 3), "\xB3 \xB3");
    EXPECT_EQ(chars(cell(7, 10), 3), "\xC0\xC4\xD9");
    EXPECT_EQ(char_at(cell(8, 10)), untouched_char);
}

TEST_F(Screen, FrameCoversTheScreen) {
    services::draw_screen_frame<L>(test_colours[0]);
    EXPECT_EQ(chars(cell(0, 0), 80), "\xDA" + std::string(78, '\xC4') + "\xBF");
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(chars(cell(row, 0), 80), "\xB3" + std::string(78, ' ') + "\xB3");
    EXPECT_EQ(chars(cell(24, 0), 80), "\xC0" + std::string(78, '\xC4') + "\xD9");
    EXPECT_EQ(attr_at(cell(12, 40)), test_colours[0]);
    // Offset 4000 is cell 2000, the first cell past the page, and the frame leaves it untouched.
    EXPECT_EQ(page_byte(4000), untouched_char);
}

// A shift of 8 bytes moves everything four cells on: the top-left corner lands at cell(0,4), the
// end of the top row wraps into row 1, and the bottom row's last four cells fall at bytes 4000 to
// 4007, ending with the corner at 4006.
TEST_F(Screen, ShiftedFrameRunsIntoTheNextRowsAndPastTheLastCell) {
    set(book::field::screen_shift, 8);
    services::draw_screen_frame<L>(0x16);
    EXPECT_EQ(chars(cell(0, 0), 5), "\xFA\xFA\xFA\xFA\xDA");
    EXPECT_EQ(chars(cell(1, 0), 5), std::string(3, '\xC4') + "\xBF\xB3");
    EXPECT_EQ(chars(cell(24, 0), 5), "   \xB3\xC0");
    // The bottom row's last four cells lie behind the 2000th, where the page is not shown.
    for (uint16_t at = 4000; at < 4008; at += 2) {
        EXPECT_EQ(page_byte(at), at == 4006 ? 0xD9 : 0xC4) << at;
        EXPECT_EQ(page_byte(uint16_t(at + 1)), 0x16) << at;
    }
    EXPECT_EQ(page_byte(4008), untouched_char);
}

class ScreenSave : public Screen {
protected:
    // Fills the visible page and the four cells behind it with a pattern of its own.
    void fill_pattern() {
        // Cell i holds 0x1000+7i; for i below 2004 this stays under 0x10000, so every word differs
        // and any misplaced cell shows up.
        for (uint16_t i = 0; i < 2004; ++i) m.write16(0xB800, uint16_t(2 * i), uint16_t(0x1000 + i * 7));
    }
    bool pattern_at(uint16_t i) const { return m.read16(0xB800, uint16_t(2 * i)) == uint16_t(0x1000 + i * 7); }
};

TEST_F(ScreenSave, ExitGivesBackScreenAndCursorAndEndsWithCode0) {
    fill_pattern();
    services::save_screen<L>();
    services::draw_screen_frame<L>(0x16);
    set(book::field::screen_page, 0);
    set(book::field::saved_cursor_pos, 0x0C05);
    set(book::field::saved_cursor_shape, 0x0607);
    // exit_reader writes the saved page back over the frame, restores the cursor from the saved
    // fields and ends the program with code 0.
    EXPECT_EQ(pc::host::run_native(m, services::exit_reader<L>), machine::RunEnd::terminated);
    EXPECT_EQ(m.exit_code(), 0);
    for (uint16_t i = 0; i < 2000; ++i) ASSERT_TRUE(pattern_at(i)) << i;
    EXPECT_EQ(m.cursor_pos(0), 0x0C05);
    EXPECT_EQ(m.cursor_shape(), 0x0607);
}

// With a shift of 8, the save covers cells 4 to 2003. After the exit, cells 0 to 3 still hold
// 0x0720, and word 0 of the save buffer holds cell 4's value, 0x1000+28.
TEST_F(ScreenSave, ShiftedSaveSkipsTheFirstFourCellsAndTakesFourBehind) {
    set(book::field::screen_shift, 8);
    fill_pattern();
    services::save_screen<L>();
    for (uint16_t i = 0; i < 2004; ++i) m.write16(0xB800, uint16_t(2 * i), 0x0720);
    EXPECT_EQ(pc::host::run_native(m, services::exit_reader<L>), machine::RunEnd::terminated);
    for (uint16_t i = 0; i < 4; ++i) EXPECT_EQ(m.read16(0xB800, uint16_t(2 * i)), 0x0720) << i;
    for (uint16_t i = 4; i < 2004; ++i) ASSERT_TRUE(pattern_at(i)) << i;
    const uint16_t buffer = get(book::field::save_segment);
    EXPECT_EQ(m.read16(buffer, 0), uint16_t(0x1000 + 4 * 7));
}

} // namespace
} // namespace services_test
