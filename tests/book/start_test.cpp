// Start-up with the command-line chapter, the screen and cursor given back at the end, the
// quit prompt, the video modes and long runs of moves between the views.
#include "tests/book/scenario.h"

#include <cctype>

namespace book_test {
namespace {

using machine::RunEnd;

// Both files are built once, when the test program starts. Thirty chapters let tails up to 30, and
// one past it, be checked.
const Bytes thirty_chapters = build_book(book_source(std::vector<int>(30, 2)));
const Bytes four_chapters = build_book(book_source({3, 3, 3, 3}));

struct TailCase {
    const char* tail;
    int chapter;  // the chapter opened, 0 for the index
    int list_top; // on the index: the chapter on list row 1
};

class CommandLine : public BookScenario, public ::testing::WithParamInterface<TailCase> {};

TEST_P(CommandLine, OpensTheChapterItNames) {
    const TailCase& c = GetParam();
    // With an empty key script the program stops at its first wait for a key, so the run ends with
    // keys_ran_out.
    const BookRun run = run_scenario(thirty_chapters, c.tail, "");
    EXPECT_EQ(run.end, RunEnd::keys_ran_out);
    EXPECT_EQ(run.shown_chapter(), c.chapter);
    if (c.chapter != 0) {
        // The trailing blank makes the compared width one cell past the line, so the row must be
        // blank right after the text.
        const std::string first_line = "c" + std::to_string(c.chapter) + " line 1 ";
        EXPECT_EQ(run.text(2, 1, int(first_line.size())), first_line);
    } else {
        // When the tail selects the index, the list starts from chapter 1 with the bar on it.
        EXPECT_EQ(run.list_top(), c.list_top);
        EXPECT_EQ(run.bar_row(), 1);
    }
}

// Each case gives the tail, the chapter shown, and the list top expected on the index. The list
// top is 0 where a chapter opens and the list is not checked.
INSTANTIATE_TEST_SUITE_P(Tails, CommandLine, ::testing::Values(
    TailCase{"", 1, 0},
    TailCase{" 0", 0, 1},
    TailCase{" 000", 0, 1},
    TailCase{" 3", 3, 0},
    TailCase{" 30", 30, 0},
    TailCase{" 31", 30, 0},       // beyond the last chapter: the last one
    TailCase{" /x12y5", 12, 0},   // only the first number counts
    TailCase{" -7", 7, 0},        // other bytes are skipped
    TailCase{" 65536", 0, 1},     // read modulo 65,536
    TailCase{" 65539", 3, 0},
    TailCase{"\t5", 1, 0},        // a byte below 20h ends the scan: no number
    TailCase{" 1\t5", 1, 0}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other byte becomes
        // '_'. For example, " /x12y5" gives "tail__x12y5", and "\t5" and " 1\t5" give "tail__5"
        // and "tail_1_5", so every name stays distinct.
        std::string name = "tail";
        for (const char ch : std::string(info.param.tail)) name += std::isalnum(uint8_t(ch)) ? ch : '_';
        return name;
    });

TEST_F(BookScenario, TheIndexComesBackWithTheListFromTheOpenedChapter) {
    // The book opens on chapter 3, and Enter goes to the index, whose list must then start at
    // chapter 3.
    const BookRun run = run_scenario(four_chapters, " 3", "Enter");
    EXPECT_EQ(run.shown_chapter(), 0);
    EXPECT_EQ(run.list_top(), 3);
    EXPECT_EQ(run.bar_row(), 1);
    EXPECT_EQ(run.text(4, 0, 8), "│       "); // chapters 1 and 2 lie above the list
}

TEST_F(BookScenario, ABookThatOpensOnTheIndexListsFromTheNamedChapter) {
    const Bytes file = build_book(book_source({3, 3, 3, 3}, "@open_on_index yes\n"));
    // With open_on_index, no tail or " 0" lists from chapter 1, and " 2" lists from chapter 2.
    for (const auto& [tail, top] : {std::pair{"", 1}, std::pair{" 2", 2}, std::pair{" 0", 1}}) {
        const BookRun run = run_scenario(file, tail, "");
        EXPECT_EQ(run.shown_chapter(), 0) << tail;
        EXPECT_EQ(run.list_top(), top) << tail;
        EXPECT_EQ(run.bar_row(), 1) << tail;
    }
}

TEST_F(BookScenario, EscGivesTheScreenAndCursorBackFromEitherView) {
    // Each script ends with Esc from a different place: the chapter view, the index, and after
    // moves through both views.
    for (const char* keys : {"Esc", "Enter Esc", "Down P Esc Enter Down Esc"}) {
        SCOPED_TRACE(keys);
        Before before;
        // The screen prepared by fill_screen goes in as the setup's fourth member, and
        // expect_given_back checks the run against the same before.
        const BookRun run = run_scenario(four_chapters, {"", machine::KeyScript(keys), {}, fill_screen(before)});
        expect_given_back(run, before);
    }
}

TEST_F(BookScenario, TheCursorIsHiddenWhileTheBookRuns) {
    const BookRun run = run_scenario(four_chapters, "", "Down");
    // 0x2000 sets bit 5 of the start line, which the BIOS takes as the cursor switched off.
    EXPECT_EQ(run.pc->cursor_shape(), 0x2000);
}

TEST(BookOnPageOne, AColourPageOtherThanZeroIsUsedAndGivenBack) {
    const ReaderRun index = expect_page_one_used_and_given_back(four_chapters, "Enter", start_book);
    EXPECT_EQ(index.text(1, 2, 17), "Chapter  Subject:");
}

// Each mono entry differs from its colour entry, so a match below can only come from the
// monochrome table. 0xB000 is the monochrome text segment.
TEST_F(BookScenario, AMonochromeScreenTakesTheMonoColoursForTheWholeRun) {
    RunSetup setup{"", machine::KeyScript("Enter"), {}, {}};
    setup.options.mono = true;
    const BookRun index = run_scenario(four_chapters, setup);
    EXPECT_EQ(index.pc->text_segment(), 0xB000);
    EXPECT_EQ(index.attr(0, 0), mono[2]);  // frame
    EXPECT_EQ(index.attr(2, 3), mono[3]);  // list row
    EXPECT_EQ(index.attr(2, 4), mono[4]);  // bar

    // setup still carries mono, and Enter Enter goes to the index and back to a chapter view.
    setup.keys = machine::KeyScript("Enter Enter");
    const BookRun view = run_scenario(four_chapters, setup);
    EXPECT_EQ(view.attr(0, 0), mono[0]);
    EXPECT_EQ(view.attr(2, 1), mono[1]);

    Before before;
    // Assigning a whole new setup replaces its options too, so mono must be set again.
    setup = {"", machine::KeyScript("Esc"), {}, fill_screen(before)};
    setup.options.mono = true;
    expect_given_back(run_scenario(four_chapters, setup), before);
}

TEST_F(BookScenario, WithAskBeforeQuitEscShowsTheQuitBoxAndBeeps) {
    const Bytes file = build_book(book_source({3, 3}, "@ask_before_quit yes\n"));
    const BookRun run = run_scenario(file, "", "Esc");
    // colours[9] is the attribute the quit box is expected to carry.
    expect_quit_box(run, colours[9]);
    EXPECT_EQ(run.text(11, 31, 17), "                 "); // nothing around it is touched
}

TEST_F(BookScenario, TheQuitBoxEndsTheProgramOnEveryKeyButN) {
    const Bytes file = build_book(book_source({3, 3}, "@ask_before_quit yes\n"));
    for (const char* key : {"Y", "y", "Esc", "Enter", "Down", "Space"}) {
        SCOPED_TRACE(key);
        Before before;
        expect_given_back(run_scenario(file, {"", machine::KeyScript(std::string("Esc ") + key), {}, fill_screen(before)}), before);
    }
    // The check runs from both the chapter view ("") and the index ("Enter"). n or N must close
    // the box and leave the page exactly as a run without Esc left it.
    for (const char* view : {"", "Enter"}) {
        SCOPED_TRACE(view);
        const BookRun plain = run_scenario(file, "", view);
        for (const char* key : {"n", "N"}) {
            const BookRun cancelled = run_scenario(file, "", std::string(view) + " Esc " + key);
            EXPECT_EQ(cancelled.end, RunEnd::keys_ran_out);
            EXPECT_TRUE(cancelled.pc->text_page() == plain.pc->text_page()); // the box is gone
        }
    }
}

TEST_F(BookScenario, ThousandsOfMovesBetweenTheViewsLeaveTheProgramAsAfterTheFirst) {
    const BookRun first = run_scenario(four_chapters, "", "Right Enter Enter Down");
    // The run makes 3000 round trips between the views and 3000 between chapters. If each move
    // left something behind, the end or the page would differ from the short run.
    const BookRun many = run_scenario(four_chapters, "",
                                  "Right " + repeat("Enter Enter", 3000) + " " + repeat("Left Right", 3000) + " Down");
    EXPECT_EQ(many.end, RunEnd::keys_ran_out);
    EXPECT_TRUE(many.pc->text_page() == first.pc->text_page());
    // Right and then equal counts of Left Right leave chapter 2 shown, as in the short run.
    EXPECT_EQ(many.shown_chapter(), 2);

    Before before;
    // Even after 6000 moves, Esc still gives back the screen found at the start.
    const BookRun quit = run_scenario(four_chapters, {"", machine::KeyScript(repeat("Enter Enter", 3000) + " Esc"), {}, fill_screen(before)});
    expect_given_back(quit, before);
}

} // namespace
} // namespace book_test
