#include "book/book_settings.h"
#include "services/scrolling.h"
#include "tests/services/fixture.h"

namespace services_test {
namespace {

using namespace book;

class Scrolling : public ServicesTest {};

TEST_F(Scrolling, MovesKeepTheWindowWithinTheDocument) {
    // Function pointers let each table row pick its direction.
    void (*const up)() = services::scroll_line_up<L>;
    void (*const down)() = services::scroll_line_down<L>;
    const struct {
        const char* name;
        uint16_t lines, top;
        void (*move)();
        uint16_t times, top_after;
        uint8_t redraw_after;
    } cases[] = {
        {"up at the first line", 100, 0, up, 1, 0, 0},
        {"up by one", 100, 5, up, 1, 4, 2},
        {"up stops at the first line", 100, 5, up, 22, 0, 2},
        {"down at the last page", 100, 78, down, 1, 78, 0},
        {"down by one", 100, 0, down, 1, 1, 2},
        {"short document never scrolls", 22, 0, down, 5, 0, 0},
        {"one line more than the window", 23, 0, down, 5, 1, 2},
        {"End on 935 lines", 935, 0, down, 1000, 913, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set(field::line_count, c.lines);
        set(field::top_line, c.top);
        set(field::redraw, 0);
        // For example, 1000 downward moves over 935 lines stop at 935-22=913.
        for (uint16_t n = 0; n < c.times; ++n) c.move();
        EXPECT_EQ(get(field::top_line), c.top_after);
        EXPECT_EQ(get(field::redraw), c.redraw_after);
    }
}

// A top_line above 0 puts 0x1E at both ends of row 1, and a nonzero more_below puts 0x1F at both
// ends of row 23, both in colours[1]. Otherwise those cells hold 0xB3 in colours[0], and row 2
// stays untouched.
TEST_F(Scrolling, ArrowsShowWhereLinesLie) {
    const uint8_t frame = test_colours[0], text = test_colours[1];
    const struct {
        uint16_t top;
        uint8_t more_below;
        uint8_t up, down;
    } cases[] = {{0, 0, 0xB3, 0xB3}, {0, 1, 0xB3, 0x1F}, {3, 1, 0x1E, 0x1F}, {3, 0, 0x1E, 0xB3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top * 10 + c.more_below);
        set(field::top_line, c.top);
        set(field::more_below, c.more_below);
        services::draw_scroll_arrows<L>();
        for (uint16_t at : {cell(1, 0), cell(1, 79)}) {
            EXPECT_EQ(char_at(at), c.up);
            EXPECT_EQ(attr_at(at), c.up == 0xB3 ? frame : text);
        }
        for (uint16_t at : {cell(23, 0), cell(23, 79)}) {
            EXPECT_EQ(char_at(at), c.down);
            EXPECT_EQ(attr_at(at), c.down == 0xB3 ? frame : text);
        }
    }
    EXPECT_EQ(char_at(cell(2, 0)), untouched_char);
}

} // namespace
} // namespace services_test
