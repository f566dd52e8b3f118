/*
 * Tests render_text_line, which draws one document line into a 78-cell row, fills the rest with
 * blanks and returns the next line's start together with the next row start one screen row down.
 * The cases cover '#' codes, '~' colour pairs, blank runs, lines that reach the row's end, a row
 * starting mid-screen and the hex-digit helper.
 */
#include <string>
#include <vector>

#include "services/text_line.h"
#include "tests/services/fixture.h"

namespace services_test {
namespace {

using namespace std::string_literals;

class TextLine : public ServicesTest {
protected:
    // Renders count lines one per row, as the chapter view draws its window.
    services::LineEnd render_lines(uint16_t line, uint16_t row, int count) {
        services::LineEnd end{line, row};
        while (count-- > 0) end = services::render_text_line<L>(end.next, end.row_start);
        return end;
    }
};

const uint8_t c1 = test_colours[1];
const uint8_t c5 = test_colours[5];

struct LineCase {
    const char* name;
    std::string line;           // NUL included; bytes behind it belong to the next line
    std::string shown;          // the first cells of the row; the rest of the 78 are blanks
    std::vector<uint8_t> attrs; // attribute of each shown cell
    uint8_t fill;               // attribute of the blanks that fill the row
    uint16_t read;              // bytes read: next position - line start
};

// Text starts in colours[1] (0x17), and the blanks that fill the row take the attribute in force
// at the line's end. "~F1" gives 0x1F and "~1f" gives 0xF1, so the first digit is the low nibble.
// After 0xE0, the cases fit a count of the next byte minus '0': '8' gives 8, and the test below
// takes 0x7F as 79 and 0x20 as 240.
TEST_F(TextLine, DrawsOneRowOfMarkup) {
    const uint8_t b1 = c1 | 0x08;
    const LineCase cases[] = {
        {"empty line", "\0"s, "", {}, c1, 1},
        {"bright from halfway, fill included", "ab#Bcd\0X\0"s, "abcd", {c1, c1, b1, b1}, b1, 7},
        {"colour entry, then bright", "#5a#Bb\0"s, "ab", {c5, c5 | 0x08}, c5 | 0x08, 7},
        {"lower-case blink and bright", "#fa#bb\0"s, "ab", {c1 | 0x80, c1 | 0x88}, c1 | 0x88, 7},
        {"hash shows a space-run byte", "#\xE5z\0"s, "\xE5z", {c1, c1}, c1, 4},
        {"hash shows a tilde", "#~F1\0"s, "~F1", {c1, c1, c1}, c1, 5},
        {"two hashes show one", "##\0"s, "#", {c1}, c1, 3},
        {"hash shows an unknown letter", "#x\0"s, "x", {c1}, c1, 3},
        {"tilde: foreground then background", "~F1a\0"s, "a", {0x1F}, 0x1F, 5},
        {"tilde: blink bit from the background digit", "~1fa\0"s, "a", {0xF1}, 0xF1, 5},
        {"tilde with a bad first digit", "~G1\0"s, "~G1", {c1, c1, c1}, c1, 4},
        {"tilde with a bad second digit", "~1G\0"s, "~1G", {c1, c1, c1}, c1, 4},
        {"tilde before the NUL", "a~\0"s, "a~", {c1, c1}, c1, 3},
        {"counted run of zero", "a\xE0" "0b\0"s, "ab", {c1, c1}, c1, 5},
        {"counted run of eight", "a\xE0" "8b\0"s, "a        b", std::vector<uint8_t>(10, c1), c1, 5},
        {"run of seven", "a\xE7" "b\0"s, "a       b", std::vector<uint8_t>(9, c1), c1, 4},
        {"control bytes as glyphs", "\tx\x1A\0"s, "\tx\x1A", {c1, c1, c1}, c1, 4},
        {"a hash before the NUL ends the line", "ab#\0X\0"s, "ab", {c1, c1}, c1, 4},
        {"a counted run before the NUL ends the line", "ab\xE0\0X\0"s, "ab", {c1, c1}, c1, 4},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.line);
        const uint16_t row = cell(4, 1);
        const services::LineEnd end = services::render_text_line<L>(text_area, row);
        // Shown cells are padded with blanks to the full 78.
        std::string expected = c.shown + std::string(78 - c.shown.size(), ' ');
        EXPECT_EQ(chars(row, 78), expected);
        for (size_t i = 0; i < 78; ++i)
            EXPECT_EQ(attr_at(uint16_t(row + 2 * i)), i < c.attrs.size() ? c.attrs[i] : c.fill) << "cell " << i;
        // A row starting at column 1 ends at column 78, so column 79 must stay untouched.
        EXPECT_EQ(char_at(cell(4, 79)), untouched_char);
        EXPECT_EQ(end.next, text_area + c.read);
        EXPECT_EQ(end.row_start, cell(5, 1));
    }
}

// 77 characters plus one blank fill the row, and next moves past the NUL to text_area+78;
// "second\0" adds 7, giving +85.
TEST_F(TextLine, WidestLineLeavesOneBlankAndTheNextCallTakesTheNextLine) {
    put(std::string(77, 'w') + "\0second\0"s);
    const auto end = render_lines(text_area, cell(2, 0), 2);
    EXPECT_EQ(chars(cell(2, 0), 79), std::string(77, 'w') + " \xFA");
    EXPECT_EQ(chars(cell(3, 0), 7), "second ");
    EXPECT_EQ(end.next, text_area + 78 + 7);
    EXPECT_EQ(end.row_start, cell(4, 0));
}

// A line of 78 characters fills the row before its NUL is read, so next stops on that NUL at +78.
// The following call then draws an all-blank row and moves to +79.
TEST_F(TextLine, LineOf78CellsEndsTheRowAndLeavesItsNulForTheNextRow) {
    put(std::string(78, 'w') + "\0next\0"s);
    const auto end = render_lines(text_area, cell(2, 0), 2);
    EXPECT_EQ(chars(cell(2, 0), 79), std::string(78, 'w') + "\xFA");
    EXPECT_EQ(chars(cell(3, 0), 79), std::string(78, ' ') + "\xFA");
    EXPECT_EQ(end.next, text_area + 79);
}

TEST_F(TextLine, BlankRunStopsAtTheRowsEnd) {
    // 0xE0 0x7F stands for 79 blanks, 0xE0 0x20 for 240: both end the 78-cell row.
    for (const std::string& line : {"\xE0\x7Fz\0"s, "a\xE0\x20z\0"s}) {
        put(line);
        const auto end = services::render_text_line<L>(text_area, cell(6, 0));
        // The first character is skipped because the first line starts with a blank at column 0
        // and the second with 'a'.
        EXPECT_EQ(chars(cell(6, 0), 79).substr(1), std::string(77, ' ') + "\xFA");
        // The result points at the 'z' that the run was cut off before.
        EXPECT_EQ(end.next, text_area + line.size() - 2); // the 'z' is not read
    }
}

// From column 5, the 78 cells take 75 on row 1 and 3 on columns 0 to 2 of row 2, and the next row
// start is 160 bytes on, at cell(2,5).
TEST_F(TextLine, RowFromColumn5RunsIntoTheNextScreenRow) {
    put("x\0"s);
    const auto end = services::render_text_line<L>(text_area, cell(1, 5));
    EXPECT_EQ(chars(cell(1, 0), 5), std::string(5, '\xFA'));
    EXPECT_EQ(chars(cell(1, 5), 75), "x" + std::string(74, ' '));
    EXPECT_EQ(chars(cell(2, 0), 4), "   \xFA");
    EXPECT_EQ(attr_at(cell(2, 2)), c1);
    EXPECT_EQ(end.row_start, cell(2, 5));
}

// Attributes do not carry from line to line: the bright set on line one does not reach line two.
TEST_F(TextLine, NextLineStartsAgainInTheTextColour) {
    put("#Ba\0b\0"s);
    render_lines(text_area, cell(0, 0), 2);
    EXPECT_EQ(attr_at(cell(0, 0)), c1 | 0x08);
    EXPECT_EQ(attr_at(cell(1, 0)), c1);
}

// Only 0-9 and A-F in either case give 0 to 15. Every other byte gives 0xFF, including ':' and '/'
// beside the digits and 'G' just after 'F'.
TEST_F(TextLine, HexDigitValues) {
    const struct {
        uint8_t byte;
        uint16_t value;
    } cases[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'a', 10}, {'F', 15}, {'f', 15},  {'G', 0xFF},
                 {'g', 0xFF}, {':', 0xFF}, {'?', 0xFF}, {'/', 0xFF}, {0x00, 0xFF}, {0xC1, 0xFF}};
    for (const auto& c : cases) EXPECT_EQ(services::hex_digit_value(c.byte), c.value) << int(c.byte);
}

} // namespace
} // namespace services_test
