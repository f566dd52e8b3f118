// The chapter index: its frame, header, list rows and bar, the cursor moves and list
// scrolling, and what each move draws again.
#include "tests/book/scenario.h"

#include "book/book_settings.h"

namespace book_test {
namespace {

const Bytes thirty_chapters = build_book(book_source(std::vector<int>(30, 2)));

// An action between keys: a mark in a cell that only a redraw of the list would overwrite.
machine::KeyScript& mark_list(machine::KeyScript& script) {
    return script.then([](machine::Machine& pc) { pc.write8(pc.text_segment(), 2 * (3 * 80 + 40), 'X'); });
}

TEST_F(BookScenario, TheIndexScreen) {
    const Bytes file = build_book("@title Test #BBook\n" + std::string(settings_lines) + chapter_source(1, 3) +
                                  "@chapter C# notes\nx\n" + chapter_source(3, 3) + chapter_source(4, 3));
    const BookRun run = run_scenario(file, " 0", "Down");
    // Title centred (9 cells from column 35), its '#' code applied.
    EXPECT_EQ(run.text(0, 33, 12), "──Test Book─");
    EXPECT_EQ(run.attr(0, 35), colours[2]);
    EXPECT_EQ(run.attr(0, 40), colours[2] | 0x08);
    EXPECT_EQ(run.text(1, 0, 21), "│ Chapter  Subject:  ");
    EXPECT_EQ(run.attr(1, 2), colours[2]);
    // List rows: number on column 7, title (with the builder's leading blank) from column 9,
    // a '#' in a title shown as it is.
    EXPECT_EQ(run.text(2, 0, 18), "│      1  Topic 1 ");
    EXPECT_EQ(run.text(3, 0, 19), "│      2  C# notes ");
    EXPECT_EQ(run.text(5, 0, 18), "│      4  Topic 4 ");
    EXPECT_EQ(run.text(6, 0, 80), run.text(23, 0, 80)); // rows below the list stay blank
    EXPECT_EQ(run.text(6, 0, 2), "│ ");
    // Attributes: the cleared columns 3-70 and the painted columns 4-75 in the list colour,
    // the bar on the cursor's row (chapter 2).
    EXPECT_EQ(run.bar_row(), 2);
    for (const auto& [row, column, attribute] : std::vector<std::tuple<int, int, uint8_t>>{
             {2, 2, colours[2]}, {2, 3, colours[3]}, {2, 75, colours[3]}, {2, 76, colours[2]},
             {3, 3, colours[3]}, {3, 4, colours[4]}, {3, 75, colours[4]}, {3, 76, colours[2]},
             {6, 3, colours[2]}, {6, 4, colours[3]}, {23, 75, colours[3]}, {23, 76, colours[2]}})
        EXPECT_EQ(run.attr(row, column), attribute) << row << "," << column;
    // The status text from column 14, with its colour codes.
    EXPECT_EQ(run.text(24, 13, 53), "─ ↑ ↓ PgUp PgDn Home End-scroll Ret-select Esc-quit ─");
    EXPECT_EQ(run.attr(24, 14), colours[2]);
    EXPECT_EQ(run.attr(24, 15), colours[1]);
    EXPECT_EQ(run.attr(24, 40), colours[0]); // "-scroll"
}

TEST_F(BookScenario, HiddenChapterNumbersOnTheIndex) {
    const Bytes file = build_book(book_source({3, 3}, "@hide_chapter_numbers yes\n"));
    const BookRun run = run_scenario(file, " 0", "");
    EXPECT_EQ(run.text(1, 0, 13), "│  Subject:  "); // " Subject: " from column 2
    EXPECT_EQ(run.text(2, 0, 14), "│     Topic 1 ");
    EXPECT_EQ(run.text(3, 0, 14), "│     Topic 2 ");
}

struct MoveCase {
    const char* keys;
    int list_top; // the chapter on list row 1
    int bar_row;
};

class IndexMoves : public BookScenario, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(IndexMoves, KeepTheCursorOnAListedChapter) {
    const MoveCase& c = GetParam();
    const BookRun run = run_scenario(thirty_chapters, " 0", c.keys);
    EXPECT_EQ(run.list_top(), c.list_top);
    EXPECT_EQ(run.bar_row(), c.bar_row);
    // The list always shows 22 chapters in order from its top.
    EXPECT_EQ(run.text(23, 3, 5), "   " + std::to_string(c.list_top + 21));
}

INSTANTIATE_TEST_SUITE_P(ThirtyChapters, IndexMoves, ::testing::Values(
    MoveCase{"Up", 1, 1},
    MoveCase{"Down Down", 1, 3},
    MoveCase{"Down Up", 1, 1},
    MoveCase{"PgDn", 2, 22},            // 21 steps down the rows, then the list scrolls once
    MoveCase{"PgDn PgUp", 1, 1},
    MoveCase{"End", 9, 22},
    MoveCase{"End Down", 9, 22},
    MoveCase{"End PgUp", 8, 1},
    MoveCase{"End Home", 1, 1},
    MoveCase{"End Up Up", 9, 20},
    MoveCase{"PgDn PgDn PgDn", 9, 22}),
    [](const auto& info) { return keys_name(info.param.keys); });

TEST_F(BookScenario, PageKeysInAShortList) {
    const Bytes four = build_book(book_source({3, 3, 3, 3}));
    EXPECT_EQ(run_scenario(four, " 0", "PgDn").bar_row(), 4);
    EXPECT_EQ(run_scenario(four, " 0", "PgDn PgUp").bar_row(), 1);
    const BookRun end = run_scenario(four, " 2", "Enter End"); // the list from chapter 2
    EXPECT_EQ(end.list_top(), 2);
    EXPECT_EQ(end.bar_row(), 3);
}

TEST_F(BookScenario, InABookOfOneChapterNoMoveChangesTheIndex) {
    const Bytes one = build_book(book_source({3}));
    const BookRun still = run_scenario(one, " 0", "");
    EXPECT_EQ(still.text(2, 0, 18), "│      1  Topic 1 ");
    EXPECT_EQ(still.text(3, 0, 80), still.text(23, 0, 80));
    const BookRun moved = run_scenario(one, " 0", "Down Up PgDn PgUp End Home Left Right Tab");
    EXPECT_TRUE(moved.pc->text_page() == still.pc->text_page());
}

TEST_F(BookScenario, OnlyMovesThatScrollTheListDrawItAgain) {
    struct Case {
        std::string before; // keys before the mark
        const char* after;  // keys after it
        bool redrawn;
    };
    for (const Case& c : {Case{"", "Up", false}, Case{"", "Down", false}, Case{"End", "Down", false},
                          Case{"", "Home", true}, Case{repeat("Down", 21), "Down", true},
                          Case{"PgDn", "Up PgUp", true}, Case{"", "Tab", false}}) {
        SCOPED_TRACE(c.before + " | " + c.after);
        machine::KeyScript keys(c.before);
        mark_list(keys).keys(c.after);
        const BookRun run = run_scenario(thirty_chapters, {" 0", keys, {}, {}});
        EXPECT_EQ(run.text(3, 40, 1) == "X", !c.redrawn);
    }
}

TEST_F(BookScenario, EnterOpensTheChapterUnderTheBarAndComesBackToIt) {
    const BookRun opened = run_scenario(thirty_chapters, " 0", "PgDn Down Enter");
    EXPECT_EQ(opened.shown_chapter(), 24);
    EXPECT_EQ(opened.text(2, 1, 11), "c24 line 1 ");
    const BookRun back = run_scenario(thirty_chapters, " 0", "PgDn Up Enter Down Enter");
    EXPECT_EQ(back.list_top(), 2);
    EXPECT_EQ(back.bar_row(), 21);
}

// The bar painting counts the list rows in 16 bits: with text_rows 65535 it still ends, on every
// pass (the rows run round the page many times over, so what they show is not looked at).
TEST_F(BookScenario, TheLargestRowCountStillEndsTheBarPainting) {
    Bytes file = build_book(book_source({3, 3}));
    patch(file, book::field::text_rows, 0xFFFF);
    const BookRun run = run_scenario(file, " 0", "Down Down");
    EXPECT_EQ(run.end, machine::RunEnd::keys_ran_out) << run.pc->fault_message();
}

} // namespace
} // namespace book_test
