// The chapter view: its frame, status texts and position text, scrolling and the scroll
// arrows, the moves to the neighbouring chapters and back to the index, and what each key
// draws again.
#include "tests/book/scenario.h"

namespace book_test {
namespace {

// Chapters of 30, 40, 23, 4, 935 and 25 lines (the last one with the closing 0x1A line: 26).
const Bytes book = build_book(book_source({30, 40, 23, 4, 935, 25}));
const Bytes thirty_chapters = build_book(book_source(std::vector<int>(30, 2)));

TEST_F(BookScenario, TheViewOfAChapterLongerThanTheWindow) {
    const BookRun run = run_scenario(book, "", "");
    EXPECT_EQ(run.text(0, 0, 16), "┌─Test Book─────");
    EXPECT_EQ(run.text(0, 56, 24), "───── Chapter 1 Line 1 ┐");
    EXPECT_EQ(run.attr(0, 2), colours[0]);
    EXPECT_EQ(run.attr(0, 70), colours[0]);
    for (int row = 2; row <= 23; ++row) {
        const std::string line = "c1 line " + std::to_string(row - 1);
        EXPECT_EQ(run.text(row, 1, int(line.size()) + 1), line + " ");
        EXPECT_EQ(run.attr(row, 1), colours[1]);
        EXPECT_EQ(run.attr(row, 78), colours[1]);
    }
    EXPECT_EQ(run.text(1, 1, 78), std::string(78, ' '));
    EXPECT_EQ(run.text(24, 4, 71),
              "─ ← prev. chapter next →, ↑ ↓ PgUp PgDn Home End-scroll RET-index Esc ─");
    EXPECT_EQ(run.attr(24, 5), colours[0]);
    EXPECT_EQ(run.attr(24, 6), colours[1]); // "#1" before the arrow
    EXPECT_EQ(run.attr(24, 7), colours[0]);
}

TEST_F(BookScenario, TheViewOfAChapterThatFitsTheWindow) {
    const BookRun run = run_scenario(book, " 4", "");
    EXPECT_EQ(run.text(0, 64, 16), "──── Chapter 4 ┐");
    EXPECT_EQ(run.text(5, 0, 12), "│c4 line 4  ");
    EXPECT_EQ(run.text(6, 0, 80), run.text(23, 0, 80)); // rows below the chapter stay blank
    EXPECT_EQ(run.attr(6, 1), colours[0]);
    EXPECT_EQ(run.text(24, 16, 46), "─ ← prev. chapter next →  RET-index Esc-quit ─");
    for (const auto& [row, column] : {std::pair{1, 0}, {1, 79}, {23, 0}, {23, 79}}) {
        EXPECT_EQ(run.glyph(row, column), U'│');
        EXPECT_EQ(run.attr(row, column), colours[0]);
    }
    // Nothing scrolls.
    const BookRun moved = run_scenario(book, " 4", "Down PgDn End Up PgUp Home");
    EXPECT_TRUE(moved.pc->text_page() == run.pc->text_page());
}

struct ScrollCase {
    const char* tail;
    const char* keys;
    int top_line;     // from 1, as the position text shows it
    bool up_arrows;
    bool down_arrows;
};

class Scrolling : public BookScenario, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(Scrolling, MovesTheWindowWithinTheChapter) {
    const ScrollCase& c = GetParam();
    const BookRun run = run_scenario(book, c.tail, c.keys);
    const std::string line = " Line " + std::to_string(c.top_line) + " ";
    EXPECT_EQ(run.text(0, 79 - int(line.size()), int(line.size())), line);
    const std::string top = "c" + std::to_string(run.shown_chapter()) + " line " + std::to_string(c.top_line) + " ";
    EXPECT_EQ(run.text(2, 1, int(top.size())), top);
    for (const int column : {0, 79}) {
        EXPECT_EQ(run.glyph(1, column), c.up_arrows ? U'▲' : U'│');
        EXPECT_EQ(run.attr(1, column), colours[c.up_arrows ? 1 : 0]);
        EXPECT_EQ(run.glyph(23, column), c.down_arrows ? U'▼' : U'│');
        EXPECT_EQ(run.attr(23, column), colours[c.down_arrows ? 1 : 0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, Scrolling, ::testing::Values(
    ScrollCase{" 3", "", 1, false, true},          // 23 lines: one line to scroll
    ScrollCase{" 3", "Down", 2, true, false},
    ScrollCase{" 3", "Down Down", 2, true, false},
    ScrollCase{" 3", "Down Up", 1, false, true},
    ScrollCase{" 3", "Up", 1, false, true},
    ScrollCase{"", "PgDn", 9, true, false},        // 30 lines: the last page
    ScrollCase{"", "PgDn PgUp", 1, false, true},
    ScrollCase{"", "End", 9, true, false},
    ScrollCase{"", "Down Down Home", 1, false, true},
    ScrollCase{" 2", "PgDn", 19, true, false},     // 40 lines
    ScrollCase{" 2", "PgDn Up", 18, true, true},
    ScrollCase{" 5", "PgDn PgDn", 45, true, true}, // 935 lines
    ScrollCase{" 5", "End", 914, true, false},
    ScrollCase{" 5", "End End Up", 913, true, true}),
    [](const auto& info) {
        const std::string tail = info.param.tail;
        return "chapter" + (tail.empty() ? "1" : tail.substr(1)) + "_" + keys_name(info.param.keys);
    });

TEST_F(BookScenario, TheLastPageShowsTheChaptersLastLines) {
    const BookRun run = run_scenario(book, " 5", "End");
    EXPECT_EQ(run.text(23, 1, 12), "c5 line 935 ");
    const BookRun last = run_scenario(book, " 6", "End");
    EXPECT_EQ(last.text(23, 0, 3), "│→ "); // the closing 0x1A line of the book
}

TEST_F(BookScenario, ThePositionText) {
    struct Case {
        const char* extra;
        const char* tail;
        std::string keys;
        int from_column;
        const char* text; // to column 79
    };
    for (const Case& c : {
             Case{"", " 2", repeat("Down", 16), 59, "─ Chapter 2 Line 17 ┐"},
             Case{"", " 2", repeat("Down", 9), 58, "── Chapter 2 Line 10 ┐"},
             // One digit fewer: the text moves right and the cell it leaves keeps the label's bar.
             Case{"", " 2", repeat("Down", 9) + " Up", 58, "─── Chapter 2 Line 9 ┐"},
             // Two digits fewer: the right one of the two cells keeps the label's leading blank.
             Case{"", " 5", repeat("Down", 149) + " Home", 56, "─── ─ Chapter 5 Line 1 ┐"},
             // Until the next full redraw.
             Case{"", " 5", repeat("Down", 149) + " Home P Esc", 56, "───── Chapter 5 Line 1 ┐"},
             Case{"@hide_line_number yes\n", " 2", "Down", 66, "── Chapter 2 ┐"},
             Case{"@hide_chapter_numbers yes\n", " 2", "Down", 69, "── Line 2 ┐"},
             Case{"@hide_line_number yes\n@hide_chapter_numbers yes\n", " 2", "Down", 70, "─────────┐"},
             Case{"@hide_line_number yes\n", " 4", "", 66, "── Chapter 4 ┐"},
         }) {
        SCOPED_TRACE(std::string(c.extra) + c.tail + " " + c.keys);
        const Bytes file = *c.extra ? build_book(book_source({30, 40, 23, 4, 935, 25}, c.extra)) : book;
        const BookRun run = run_scenario(file, c.tail, c.keys);
        EXPECT_EQ(run.text(0, c.from_column, 80 - c.from_column), c.text);
    }
}

TEST_F(BookScenario, LeftAndRightOpenTheNeighbouringChapterAtItsFirstLine) {
    struct Case {
        const char* tail;
        const char* keys;
        int chapter;
    };
    for (const Case& c : {Case{"", "Down Right", 2}, Case{" 2", "PgDn Left", 1}, Case{"", "Down Left", 1},
                          Case{" 6", "Down Right", 6}, Case{"", "Right Right Left", 2},
                          Case{"", "Enter Down Enter", 2}, Case{" 2", "Down Enter Enter", 2}}) {
        SCOPED_TRACE(std::string(c.tail) + " " + c.keys);
        const BookRun run = run_scenario(book, c.tail, c.keys);
        EXPECT_EQ(run.shown_chapter(), c.chapter);
        EXPECT_EQ(run.text(0, 72, 8), "Line 1 ┐");
        EXPECT_EQ(run.text(2, 1, 10), "c" + std::to_string(c.chapter) + " line 1 ");
    }
}

TEST_F(BookScenario, LeftAndRightMoveTheIndexCursorAsUpAndDownDo) {
    // Left from the chapter on list row 1 scrolls the list down by one.
    const BookRun left = run_scenario(book, " 5", "Left Enter");
    EXPECT_EQ(left.list_top(), 4);
    EXPECT_EQ(left.bar_row(), 1);
    // Right from the chapter on the last list row scrolls it up by one.
    const BookRun right = run_scenario(thirty_chapters, " 0", repeat("Down", 21) + " Enter Right Enter");
    EXPECT_EQ(right.list_top(), 2);
    EXPECT_EQ(right.bar_row(), 22);
    EXPECT_EQ(right.text(23, 3, 5), "   23");
}

TEST_F(BookScenario, WhatEachChapterKeyDrawsAgain) {
    // A mark on the status row and one in a row below a short chapter: a full redraw removes
    // both; the passes between leave them.
    struct Case {
        const char* tail;
        const char* keys;
        bool redrawn;
    };
    for (const Case& c : {Case{"", "Down", false}, Case{"", "Home", false}, Case{"", "Tab", false},
                          Case{" 4", "Down", false}, Case{"", "Left", true}, Case{"", "P Esc", true},
                          Case{" 4", "Right", true}}) {
        SCOPED_TRACE(std::string(c.tail) + " " + c.keys);
        machine::KeyScript keys;
        keys.then([](machine::Machine& pc) {
            pc.write8(pc.text_segment(), 2 * (24 * 80 + 2), 'X');
            pc.write8(pc.text_segment(), 2 * (20 * 80 + 40), 'X');
        });
        keys.keys(c.keys);
        const BookRun run = run_scenario(book, {c.tail, keys, {}, {}});
        EXPECT_EQ(run.text(24, 2, 1) == "X", !c.redrawn);
        if (std::string(c.tail) == " 4") {
            EXPECT_EQ(run.text(20, 40, 1) == "X", !c.redrawn);
        }
    }
}

TEST_F(BookScenario, AShiftedLayoutStandsFourColumnsFurtherRight) {
    const Bytes file = build_book(book_source({30, 4}, "@screen_shift 8\n"));
    const BookRun view = run_scenario(file, "", "Down");
    EXPECT_EQ(view.text(0, 0, 10), "    ┌─Test");
    // Every row of the frame runs 4 cells into the next screen row, each window row 3 cells.
    EXPECT_EQ(view.text(0, 56, 24), "───────── Chapter 1 Line");
    EXPECT_EQ(view.text(1, 0, 6), " 2 ┐▲ ");
    EXPECT_EQ(view.text(2, 0, 14), "   ▲│c1 line 2");
    EXPECT_EQ(view.text(3, 0, 5), "   ││");
    EXPECT_EQ(view.text(24, 8, 6), "─ ← pr");
    const BookRun index = run_scenario(file, " 0", "");
    EXPECT_EQ(index.text(1, 0, 27), "───┐│ Chapter  Subject:    ");
    EXPECT_EQ(index.text(2, 0, 21), "   ││      1  Topic 1");
    EXPECT_EQ(index.attr(2, 8), colours[4]);
    EXPECT_EQ(index.attr(2, 79), colours[4]); // the bar reaches column 79
    EXPECT_EQ(index.attr(3, 0), colours[2]);
    const BookRun dialog = run_scenario(file, "", "P");
    EXPECT_EQ(dialog.text(10, 33, 22), "┌───── PRINTOUT ─────┐");
}

} // namespace
} // namespace book_test
