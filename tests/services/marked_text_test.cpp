/*
 * Tests the writers that draw '#'-marked strings from near memory into the text page: one that
 * stops at a cell budget, one that writes right-aligned and one that draws a block of rows. Each
 * test puts bytes at text_area, draws from a cell and checks the characters, the attributes and
 * the returned TextEnd, which holds the next byte, the next cell, the attribute in force and the
 * block's end mark.
 */
#include <string>
#include <vector>

#include "services/marked_text.h"
#include "tests/services/fixture.h"

namespace services_test {
namespace {

using namespace std::string_literals;

class MarkedText : public ServicesTest {};

struct WriterCase {
    const char* name;
    std::string text;  // the bytes at text_area, NULs as they are
    uint16_t budget;
    uint8_t start;     // starting attribute
    std::string shown; // the cells written from the start cell
    std::vector<uint8_t> attrs;
    uint16_t read;     // bytes read: next position - text_area
    uint8_t end;       // attribute in force at the end
};

// Traced from the cases: starting from 0x07, "#b" gives 0x0F and a later "#f" gives 0x8F, and a
// digit code replaces the whole attribute with that colour entry, which drops any bright bit set
// before it. "#1#B" ends at 0x17|0x08 = 0x1F without writing a cell. The read count includes the
// NUL, as in "a#bb#fc\0", which is 8 bytes.
TEST_F(MarkedText, WritesCodesAndCharactersWithinTheBudget) {
    const uint8_t c1 = test_colours[1], c5 = test_colours[5];
    const WriterCase cases[] = {
        {"lower-case code letters fold", "a#bb#fc\0"s, 80, 0x07, "abc", {0x07, 0x0F, 0x8F}, 8, 0x8F},
        {"other letter shown unfolded", "#xy\0"s, 80, 0x07, "xy", {0x07, 0x07}, 4, 0x07},
        {"two hashes show one", "##B\0"s, 80, 0x07, "#B", {0x07, 0x07}, 4, 0x07},
        {"bright then blink", "#B#Fz\0"s, 80, 0x17, "z", {0x9F}, 6, 0x9F},
        {"digit replaces bright", "#B#5z\0"s, 80, 0x17, "z", {c5}, 6, c5},
        {"no space runs, tildes or tabs", "\xE5~\t\0"s, 80, 0x07, "\xE5~\t", {0x07, 0x07, 0x07}, 4, 0x07},
        {"codes alone write no cell", "#1#B\0"s, 80, 0x07, "", {}, 5, uint8_t(c1 | 0x08)},
        {"empty text", "\0"s, 80, 0x42, "", {}, 1, 0x42},
        {"code behind the last cell is not read", std::string(80, 'm') + "#1\0"s, 80, 0x07,
         std::string(80, 'm'), std::vector<uint8_t>(80, 0x07), 80, 0x07},
        {"a hash before the NUL ends the text", "ab#\0X\0"s, 80, 0x07, "ab", {0x07, 0x07}, 4, 0x07},
        {"budget 0 writes nothing", "ab\0"s, 0, 0x07, "", {}, 0, 0x07},
    };
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.text);
        const uint16_t start = cell(3, 10);
        const services::TextEnd end = services::write_marked_text_limited<L>(text_area, start, c.start, c.budget);
        EXPECT_EQ(chars(start, int(c.shown.size())), c.shown);
        for (size_t i = 0; i < c.attrs.size(); ++i) EXPECT_EQ(attr_at(uint16_t(start + 2 * i)), c.attrs[i]) << i;
        const uint16_t after = uint16_t(start + 2 * c.shown.size());
        // The cell just past the shown text must stay untouched, because the writer adds no
        // padding.
        EXPECT_EQ(char_at(after), untouched_char);
        EXPECT_EQ(end.next, text_area + c.read);
        EXPECT_EQ(end.cell, after);
        EXPECT_EQ(end.attribute, c.end);
        // Each cell's word is restored with the attribute in the high byte, since the character
        // byte comes first in memory.
        for (uint16_t at = start; at < after; at += 2) m.write16(0xB800, at, untouched_attr << 8 | untouched_char);
    }
}

// The list has no separators. Starting 4 bytes in with a budget of 4, the writer shows "LPT2" and
// stops with next at text_area+8, the start of the following name.
TEST_F(MarkedText, BudgetTakesOneNameOutOfAList) {
    put("LPT1LPT2COM1COM2");
    const auto end = services::write_marked_text_limited<L>(text_area + 4, cell(5, 0), 0x07, 4);
    EXPECT_EQ(chars(cell(5, 0), 5), "LPT2\xFA");
    EXPECT_EQ(end.next, text_area + 8);
}

// cell(4,78)=796, so the three cells land on 796, 798 and 800, which is cell(5,0), and the
// returned cell is 802, which is cell(5,1).
TEST_F(MarkedText, RunsOnPastColumn79IntoTheNextRow) {
    put("abc\0"s);
    const auto end = services::write_marked_text<L>(text_area, cell(4, 78), 0x07);
    EXPECT_EQ(chars(cell(4, 78), 3), "abc");
    EXPECT_EQ(end.cell, cell(5, 1));
}

// " Line " is 6 bytes ending on column 77, so it starts at column 72; the returned cell is the one
// after the last, column 78.
TEST_F(MarkedText, RightAlignedEndsOnTheGivenCell) {
    put(" Line \0"s);
    const auto end = services::write_right_aligned<L>(text_area, cell(0, 77), 0x16);
    EXPECT_EQ(chars(cell(0, 71), 8), "\xFA Line \xFA");
    EXPECT_EQ(end.cell, cell(0, 78));

    // Every code byte counts: one code moves the visible end two cells left.
    put("ab#Bc\0"s);
    // Positions come from byte counts rather than visible cells: the 5 bytes of "ab#Bc" start at
    // column 6, so 'c' lands on column 8, made bright (0x0F), and column 10 stays untouched.
    services::write_right_aligned<L>(text_area, cell(2, 10), 0x07);
    EXPECT_EQ(chars(cell(2, 5), 6), "\xFA" "abc\xFA\xFA");
    EXPECT_EQ(attr_at(cell(2, 8)), 0x0F);

    put("\0"s);
    // An empty string draws nothing, so the whole row keeps its marker.
    services::write_right_aligned<L>(text_area, cell(6, 10), 0x07);
    EXPECT_EQ(chars(cell(6, 0), 80), std::string(80, '\xFA'));
}

// The quit box of a book: three rows of 15 cells, "#F" blinking the question, "#9" back.
const std::string quit_box = "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF\0"s
                             "\xB3 #FQuit (Y/N)?#9 \xB3\0"s
                             "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9\0"s
                             "\0"s;

TEST_F(MarkedText, BlockDrawsItsRowsAndEndsAtTheEndMark) {
    put(quit_box);
    const uint8_t c9 = test_colours[9];
    // Although the start offset is odd, the checks below show the first row drawn from
    // cell(12,32); each following row starts one screen row lower.
    const auto end = services::write_marked_block<L>(text_area, cell(12, 32) + 1, c9); // odd: an attribute byte
    EXPECT_EQ(chars(cell(12, 31), 17), "\xFA\xDA" + std::string(13, '\xC4') + "\xBF\xFA");
    EXPECT_EQ(chars(cell(13, 32), 15), "\xB3 Quit (Y/N)? \xB3");
    EXPECT_EQ(chars(cell(14, 32), 15), "\xC0" + std::string(13, '\xC4') + "\xD9");
    EXPECT_EQ(char_at(cell(15, 32)), untouched_char);
    EXPECT_EQ(attr_at(cell(13, 33)), c9);
    // "#F" adds 0x80 from 'Q' through '?' (columns 34 to 44), and "#9" then restores colour entry
    // 9 for the rest of the row.
    EXPECT_EQ(attr_at(cell(13, 34)), c9 | 0x80);
    EXPECT_EQ(attr_at(cell(13, 44)), c9 | 0x80);
    EXPECT_EQ(attr_at(cell(13, 45)), c9);
    // The empty row after the last row's NUL ends the block, and end_mark points at that final
    // NUL.
    EXPECT_EQ(end.end_mark, text_area + quit_box.size() - 1);
    EXPECT_EQ(end.attribute, c9);
}

// No reset happens between rows: the "#3" at the end of one row makes " Ret" on the next row start
// in colours[3] until "#2" switches to colours[2].
TEST_F(MarkedText, BlockCarriesTheAttributeFromRowToRow) {
    // A row that ends in "#3" and blanks: the next row starts in colours[3].
    put(" #3\xF1#2 Left margin#3     \0 Ret#2=Go\0\0"s);
    const auto end = services::write_marked_block<L>(text_area, cell(10, 30), test_colours[2]);
    EXPECT_EQ(chars(cell(11, 30), 7), " Ret=Go");
    EXPECT_EQ(attr_at(cell(11, 31)), test_colours[3]);
    EXPECT_EQ(attr_at(cell(11, 34)), test_colours[2]);
    EXPECT_EQ(end.attribute, test_colours[2]);
}

// An empty first row is skipped as a blank row rather than read as the end mark: "two" is drawn
// one row down, and the end mark is the NUL at text_area+5.
TEST_F(MarkedText, BlockDrawsAnEmptyFirstRowAsNothing) {
    put("\0two\0\0"s);
    const auto end = services::write_marked_block<L>(text_area, cell(10, 30), 0x07);
    EXPECT_EQ(char_at(cell(10, 30)), untouched_char);
    EXPECT_EQ(chars(cell(11, 30), 4), "two\xFA");
    EXPECT_EQ(end.end_mark, text_area + 5);
}

} // namespace
} // namespace services_test
