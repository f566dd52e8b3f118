// The text statements: the text functions, the drawing of a text in the window, typing and
// painting, and the print statement.
#include <algorithm>

#include "diskintro/intro_state.h"
#include "tests/diskintro/scenario.h"

namespace intro_test {
namespace {

using machine::RunEnd;

// Each text goes through the text functions and is drawn at column 0 of its own row.
TEST(TextFunctions, RewriteTheTextBeforeItIsDrawn) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"\xF9/abc/def", "ABCdef"},
        {"'x y' \xFA/AB/", "x y ab"},
        {"\xFB/  ab  /", "ab"},
        {"\xFB|  a b  |.", "a b."},
        // A blank delimiter: the operand ends at the next blank, and the trim stays inside it.
        {"\xFB  ", ""},
        {"\xFB   x", " x"},
        {"\xFB ab  cd", "ab cd"},
        {"\xFB/   /", ""},
        {"\xFB", ""},
        {"\xF9  ab", "ab"},
        {"\xFC  2,1", ""},
        {"\xFC ab 3,1", ""},
        {"\xFC ab 2,9", "b"},
        {"\xFC ab 0,2", " a"},             // position 0: the blank delimiter
        {"\xF6", ""},                      // no expression at the end: 0
        {"\xF6" "65", "A"},
        {"\xF6" "66,x", "Bx"},              // the comma after the expression is taken
        {"\xF6" "0shown", ""},              // a character of 0 ends the text
        {"\xF6" "65535*65535+64,", "A"},    // a product's low 16 bits
        {"\xFC/Hello/2,3", "ell"},
        {"\xFC/Hello/2,0", "ello"},
        {"\xFC/Hello/9,2", ""},
        {"\xFC/Hello/0,2", "/H"},           // position 0 starts at the opening delimiter
        {"\xFC/Hello/5,9!", "o!"},
        {"word \xF9/abc/", "word \xF9/abc/"}, // a plain byte first: the rest as it is
        {"  \xF9/a/ \xFA|B|c", "  A bc"},
        {"\"quoted to the end", "quoted to the end"},
        {"\xF9/abc", "ABC"},                // no closing delimiter: to the end of the text
        {"\xF6x", ""},                      // no term: 0, and the reading does not go back
        {"\xFC/Hello/x", "/Hellox"},
        {"100~ sure", "100% sure"},
    };
    // The cases in runs of up to 25, one screen each.
    for (size_t first = 0; first < std::size(cases); first += 25) {
        const size_t count = std::min<size_t>(25, std::size(cases) - first);
        Bytes script;
        for (size_t row = 0; row < count; ++row) {
            const std::string s = "5A" + std::to_string(row) + ",0," + cases[first + row].text;
            script.insert(script.end(), s.begin(), s.end() + 1);
        }
        script.insert(script.end(), {'Q', 0});
        const IntroRun run = run_intro(intro_file(script), {});
        ASSERT_EQ(run.end, RunEnd::terminated);
        for (size_t row = 0; row < count; ++row) {
            const auto& c = cases[first + row];
            EXPECT_EQ(run.row(int(row)), c.shown + std::string(80 - c.shown.size(), ' ')) << "text " << c.text;
        }
    }
}

// Rows and columns: relative to the last text, the next row by default, centred when empty.
TEST(DrawText, PlacesTheTextInTheWindow) {
    const std::string sixty_one(61, 'c');
    const IntroRun run = run_intro({"NA6,0,first", "NA,+0,second", "NA2,," + sixty_one, "NA,+0,after", "5A,+20,same",
                                    "NA12,,", "5A20,+0,\xF6\xF8" "C,\xF6\xF8" "D,\xF6\xF8" "E", "Q"});
    EXPECT_EQ(run.row(6).substr(0, 6), "first ");
    EXPECT_EQ(run.row(7).substr(0, 7), "second ");
    EXPECT_EQ(run.row(2), std::string(9, ' ') + sixty_one + std::string(10, ' '));
    EXPECT_EQ(run.row(3).substr(9, 6), "after ");
    EXPECT_EQ(run.row(3).substr(29, 5), "same ");
    // A centred empty text draws nothing and sets C and E to 40 and D to its row.
    EXPECT_EQ(run.row(20).substr(40, 3), std::string("(\x0C("));
    EXPECT_EQ(run.row(12), std::string(80, ' '));
}

// A text is cut at the window's right edge: nothing is drawn past it, whatever its column or
// its length; E still counts the text.
TEST(DrawText, CutsAtTheRightEdge) {
    const std::string twenty = "abcdefghijklmnopqrst";
    const struct {
        std::string statement;
        std::string row;
        uint8_t e;
    } cases[] = {
        {"5A0,70," + twenty, std::string(70, ' ') + "abcdefghij", 80},
        {"5A0,80," + twenty, std::string(80, ' '), 80},
        {"5A0,100," + twenty, std::string(80, ' '), 100}, // a column beyond the window
        {"5A0,," + std::string(100, 'w'), std::string(80, 'w'), 100}, // centred, wider than the window
    };
    for (const auto& c : cases) {
        const IntroRun run = run_intro({c.statement, "Q"});
        EXPECT_EQ(run.row(0), c.row) << c.statement;
        EXPECT_EQ(run.row(1), std::string(80, ' ')) << c.statement;
        EXPECT_EQ(run.variable('E'), c.e) << c.statement;
    }
}

// Rows at or below the window's bottom draw nothing; B still moves, D and E stay.
TEST(DrawText, RowsBelowTheWindowDrawNothing) {
    const IntroRun run = run_intro({"NA24,3,last", "NA,+0,gone", "NA,+0,gone too", "Q"});
    EXPECT_EQ(run.row(24).substr(0, 8), "   last ");
    EXPECT_EQ(run.variable('B'), 26);
    EXPECT_EQ(run.variable('D'), 24);
    EXPECT_EQ(run.variable('E'), 7);
    EXPECT_EQ(run.row(0), std::string(80, ' '));
}

// Kind C paints only the attributes of what is on screen: 1 takes I, 2 takes J.
TEST(DrawText, KindCPaintsAttributes) {
    const IntroRun run = run_intro({"=A14,1", "5A10,0,abcdef", "=A7,0", "5C10,0,1122 x", "Q"});
    EXPECT_EQ(run.row(10).substr(0, 7), "abcdef ");
    const uint8_t expected[] = {0x07, 0x07, 0x40, 0x40, 0x1E, 0x1E, 0x07};
    for (int column = 0; column < 7; ++column) EXPECT_EQ(run.attr(10, column), expected[column]) << column;
}

// Kind B types: one character per timer tick, each with a click.
TEST(DrawText, KindBTypesACharacterPerTick) {
    const IntroRun run = run_intro({"5B3,0,0123456789", "Q"});
    EXPECT_EQ(run.row(3).substr(0, 11), "0123456789 ");
    EXPECT_EQ(run.pc->speaker_flips(), 10);
    EXPECT_EQ(run.pc->speaker_port() & 0x02, 0); // ten flips bring the bit back
    EXPECT_GE(run.pc->clock().elapsed_ticks(), 10u);
    EXPECT_LE(run.pc->clock().elapsed_ticks(), 11u);
}

TEST(PrintStatement, WritesALineToStandardOutput) {
    IntroRun run = run_intro({"@Hello", "@ab\x01" "cd", "@", "Q"});
    EXPECT_EQ(run.output(), "Hello\r\nab\r\n\r\n");
    EXPECT_EQ(run.row(0).substr(0, 6), "Hello ");
    EXPECT_EQ(run.row(1).substr(0, 3), "ab ");
    EXPECT_EQ(run.variable('B'), 8); // the screen variables stay
}

} // namespace
} // namespace intro_test
