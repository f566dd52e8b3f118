// Start-up with the command-line line, the view, its counter and its keys, the quit prompt,
// the screen given back, and the video modes.
#include "tests/roll/scenario.h"

#include <cctype>

#include "machine/program_file.h"
#include "machine/x86_engine.h"
#include "roll/roll_settings.h"

namespace roll_test {
namespace {

using machine::RunEnd;

// 133 lines and the closing 0x1A line: line_count 134, the last full window from line 113.
const Bytes long_roll = build_roll(133);

struct TailCase {
    const char* tail;
    int line; // on the window's first row, and on the counter
};

class CommandLine : public RollScenario, public ::testing::WithParamInterface<TailCase> {};

TEST_P(CommandLine, PutsTheNamedLineOnTop) {
    const RollRun run = run_scenario(long_roll, GetParam().tail, "");
    EXPECT_EQ(run.end, RunEnd::keys_ran_out);
    EXPECT_EQ(run.first_row_line(), GetParam().line);
    EXPECT_EQ(run.counter(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Tails, CommandLine, ::testing::Values(
    TailCase{"", 1},
    TailCase{" 0", 1},
    TailCase{" 1", 1},
    TailCase{" 12", 12},
    TailCase{" 113", 113},     // the last full window
    TailCase{" 200", 113},     // beyond it: the last full window
    TailCase{" /7", 7},        // other bytes before the number are skipped
    TailCase{" x7", 7},
    TailCase{" -7", 7},
    TailCase{" 5x7", 5},       // only the first number counts
    TailCase{"\t7", 1},        // a byte below 20h ends the scan: no number
    TailCase{" 65537", 1},     // read modulo 65,536
    TailCase{" 65548", 12}),
    [](const auto& info) {
        std::string name = "tail" + std::to_string(info.index) + "_";
        for (const char ch : std::string(info.param.tail)) name += std::isalnum(uint8_t(ch)) ? ch : '_';
        return name;
    });

TEST_F(RollScenario, TheLastFullWindowShowsTheClosingLineOnItsLastRow) {
    const RollRun run = run_scenario(long_roll, " 200", "");
    EXPECT_EQ(run.text(22, 1, 9), "line 133 ");
    EXPECT_EQ(run.glyph(23, 1), U'→'); // the 0x1A line
    EXPECT_EQ(run.attr(23, 1), colours[1]);
    EXPECT_EQ(run.text(0, 68, 12), "─ Line 113 ┐");
    for (const int column : {0, 79}) {
        EXPECT_EQ(run.glyph(1, column), U'▲');
        EXPECT_EQ(run.attr(1, column), colours[1]);
        EXPECT_EQ(run.glyph(23, column), U'│'); // nothing below
        EXPECT_EQ(run.attr(23, column), colours[0]);
    }
}

TEST_F(RollScenario, TheViewOnTheScreen) {
    const RollRun run = run_scenario(long_roll, "", "");
    EXPECT_EQ(run.text(0, 0, 12), "┌─Test Roll─");
    EXPECT_EQ(run.text(0, 69, 11), "── Line 1 ┐"); // ends with a blank on column 78
    EXPECT_EQ(run.text(24, 19, 41), "─ ↑ ↓ PgUp PgDn Home End Print Esc=quit ─");
    EXPECT_EQ(run.text(2, 0, 9), "│line 1  ");
    for (const auto& [row, column, attribute] : std::vector<std::tuple<int, int, uint8_t>>{
             {0, 0, colours[0]}, {0, 2, colours[0]}, {0, 72, colours[0]}, {0, 77, colours[0]}, {0, 78, colours[0]},
             {24, 20, colours[0]}, {24, 21, colours[1]}, {24, 44, colours[1]}, {24, 45, colours[0]},
             {24, 51, colours[1]}, {24, 54, colours[0]}, {2, 1, colours[1]}, {2, 78, colours[1]},
             {1, 0, colours[0]}, {23, 0, colours[1]}})
        EXPECT_EQ(run.attr(row, column), attribute) << row << "," << column;
    EXPECT_EQ(run.glyph(1, 0), U'│');
    EXPECT_EQ(run.glyph(23, 79), U'▼');
}

struct KeyCase {
    const char* keys;
    int line;       // on top, and on the counter
    bool up, down;  // the scroll marks
};

class ViewKeys : public RollScenario, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ViewKeys, MoveTheWindow) {
    const KeyCase& c = GetParam();
    const RollRun run = run_scenario(long_roll, "", c.keys);
    EXPECT_EQ(run.first_row_line(), c.line);
    EXPECT_EQ(run.counter(), c.line);
    EXPECT_EQ(run.glyph(1, 0), c.up ? U'▲' : U'│');
    EXPECT_EQ(run.glyph(23, 79), c.down ? U'▼' : U'│');
}

INSTANTIATE_TEST_SUITE_P(Keys, ViewKeys, ::testing::Values(
    KeyCase{"Up", 1, false, true},
    KeyCase{"Down", 2, true, true},
    KeyCase{"Down Up", 1, false, true},
    KeyCase{"PgDn", 23, true, true},
    KeyCase{"PgDn PgDn PgUp", 23, true, true},
    KeyCase{"PgDn PgUp PgUp", 1, false, true},
    KeyCase{"PgDn PgDn PgDn PgDn PgDn PgDn", 113, true, false},
    KeyCase{"End", 113, true, false},
    KeyCase{"End Down PgDn End", 113, true, false},
    KeyCase{"End Up", 112, true, true},
    KeyCase{"End PgUp", 91, true, true},
    KeyCase{"End Home", 1, false, true},
    KeyCase{"Down Down Home", 1, false, true}),
    [](const auto& info) { return keys_name(info.param.keys); });

TEST_F(RollScenario, EndMovesAThousandLinesAtMost) {
    const Bytes file = build_roll(1100); // line_count 1101: the last full window from line 1080
    EXPECT_EQ(run_scenario(file, "", "End").counter(), 1001);
    EXPECT_EQ(run_scenario(file, "", "End End").counter(), 1080);
}

TEST_F(RollScenario, KeysOfNoUseChangeNothing) {
    const RollRun plain = run_scenario(long_roll, " 5", "");
    for (const char* key : {"Enter", "Left", "Right", "X", "Space", "F1", "N", "Y"}) {
        const RollRun pressed = run_scenario(long_roll, " 5", key);
        EXPECT_EQ(pressed.end, RunEnd::keys_ran_out) << key;
        EXPECT_TRUE(pressed.pc->text_page() == plain.pc->text_page()) << key;
    }
}

TEST_F(RollScenario, AShorterCounterLeavesWhatTheLongerOneWrote) {
    // From line 10 up one line: the label moves one cell right; its old blank stays.
    EXPECT_EQ(run_scenario(long_roll, " 10", "Up").text(0, 67, 13), "───  Line 9 ┐");
    // From line 100 to line 1: a blank and the 'L' of the old label stay.
    EXPECT_EQ(run_scenario(long_roll, " 100", "Home").text(0, 67, 13), "── L Line 1 ┐");
    // The next full redraw (the print dialog closed) draws the border again.
    EXPECT_EQ(run_scenario(long_roll, " 100", "Home P Esc").text(0, 67, 13), "──── Line 1 ┐");
}

TEST_F(RollScenario, ADocumentThatFitsTheWindowNeverScrolls) {
    for (const int lines : {10, 21}) { // line_count 11 and 22
        SCOPED_TRACE(lines);
        const Bytes file = build_roll(lines);
        const RollRun plain = run_scenario(file, " 5", "");
        EXPECT_EQ(plain.first_row_line(), 1);
        EXPECT_EQ(plain.counter(), 0);
        EXPECT_EQ(plain.text(0, 70, 10), "─────────┐");
        EXPECT_EQ(plain.glyph(2 + lines, 1), U'→');
        EXPECT_EQ(plain.glyph(1, 0), U'│');
        EXPECT_EQ(plain.glyph(23, 0), U'│');
        if (lines == 10) {
            EXPECT_EQ(plain.text(13, 0, 80), "│" + std::string(78, ' ') + "│"); // not drawn
        }
        const RollRun moved = run_scenario(file, " 5", "Down PgDn End Up");
        EXPECT_TRUE(moved.pc->text_page() == plain.pc->text_page());
    }
    const Bytes one_more = build_roll(22); // line_count 23: one line to scroll
    EXPECT_EQ(run_scenario(one_more, "", "End").counter(), 2);
    EXPECT_EQ(run_scenario(one_more, "", "PgDn PgDn").first_row_line(), 2);
}

TEST_F(RollScenario, HiddenLineNumber) {
    tools::RollDescription roll = test_roll(133);
    roll.options.hide_line_number = true;
    const RollRun run = run_scenario(build_roll(roll), "", "Down");
    EXPECT_EQ(run.first_row_line(), 2);
    EXPECT_EQ(run.counter(), 0);
}

TEST_F(RollScenario, EscGivesTheScreenAndCursorBack) {
    for (const char* keys : {"Esc", "End Down P P KP+ Esc Esc"}) {
        SCOPED_TRACE(keys);
        Before before;
        const RollRun run = run_scenario(long_roll, {"", machine::KeyScript(keys), {}, fill_screen(before)});
        expect_given_back(run, before);
        EXPECT_EQ(run.pc->bell_count(), 0);
    }
}

TEST_F(RollScenario, TheCursorIsHiddenWhileTheRollRuns) {
    EXPECT_EQ(run_scenario(long_roll, "", "Down").pc->cursor_shape(), 0x2000);
}

TEST_F(RollScenario, WithAskBeforeQuitEscShowsTheQuitBoxAndBeeps) {
    tools::RollDescription roll = test_roll(133);
    roll.options.ask_before_quit = true;
    const Bytes file = build_roll(roll);
    const RollRun run = run_scenario(file, "", "Esc");
    expect_quit_box(run, colours[9]); // "#f" blinks like "#F"
    EXPECT_EQ(run.text(11, 31, 17), std::string(17, ' ')); // nothing around it is touched

    // The N key, with or without Shift, Ctrl or Alt, goes back to the view, drawn anew.
    const RollRun plain = run_scenario(file, " 3", "");
    for (const char* key : {"n", "N", "Ctrl-N", "Alt-N"}) {
        const RollRun cancelled = run_scenario(file, " 3", std::string("Esc ") + key);
        EXPECT_EQ(cancelled.end, RunEnd::keys_ran_out) << key;
        EXPECT_TRUE(cancelled.pc->text_page() == plain.pc->text_page()) << key;
    }
    // Every other key quits.
    for (const char* key : {"Y", "y", "Esc", "Enter", "Down", "Space", "M"}) {
        SCOPED_TRACE(key);
        Before before;
        expect_given_back(run_scenario(file, {"", machine::KeyScript(std::string("Esc ") + key), {}, fill_screen(before)}),
                          before);
    }
}

// The roll writes every text with the whole markup of document lines: blank runs and '~'
// codes in the title and the text blocks too; the status text goes on in the attribute in
// which the title ended; a text block ends at an empty row string, the first one included.
TEST_F(RollScenario, TitlesAndTextBlocksTakeTheWholeMarkup) {
    tools::RollDescription roll = test_roll(133);
    roll.title = "A\xE3" "B~1Fc#3";
    roll.options.ask_before_quit = true;
    Bytes file = build_roll(roll);
    const RollRun view = run_scenario(file, "", "");
    EXPECT_EQ(view.text(0, 1, 8), "─A   Bc─");
    EXPECT_EQ(view.attr(0, 3), colours[0]);
    EXPECT_EQ(view.attr(0, 7), 0xF1);
    EXPECT_EQ(view.attr(24, 20), colours[3]); // the status text's first cell
    EXPECT_EQ(view.attr(24, 21), colours[1]);

    const std::string box("x\xE5" "y~1Fz\0" "\0", 9);
    std::copy(box.begin(), box.end(), file.begin() + (roll::field::quit_box.offset - 0x100 + 64));
    const RollRun quit = run_scenario(file, "", "Esc");
    EXPECT_EQ(quit.text(12, 32, 9), "x     yz ");
    EXPECT_EQ(quit.attr(12, 39), 0xF1);
    EXPECT_EQ(quit.row(13), view.row(13)); // one row string, then the end mark

    file[roll::field::quit_box.offset - 0x100 + 64] = 0; // an empty first row string
    const RollRun empty = run_scenario(file, "", "Esc");
    EXPECT_TRUE(empty.pc->text_page() == view.pc->text_page());
    EXPECT_EQ(empty.pc->bell_count(), 1);

    // The counter's label, like the title, has no cell limit: 80 blanks from column 74 of row
    // 0 (its 3 bytes end left of the digit on column 77), then the 'x' as the 81st cell.
    const std::string label("\xE0\x80x\0", 4);
    std::copy(label.begin(), label.end(), file.begin() + (roll::field::line_label.offset - 0x100 + 64));
    const RollRun counter = run_scenario(file, "", "");
    EXPECT_EQ(counter.text(0, 72, 8), "──      ");
    EXPECT_EQ(counter.text(1, 72, 4), "  x ");
    EXPECT_EQ(counter.attr(1, 74), colours[0]);
}

TEST_F(RollScenario, AMonochromeScreenTakesTheMonoColoursForTheWholeRun) {
    RunSetup setup{"", machine::KeyScript("Down"), {}, {}};
    setup.options.mono = true;
    const RollRun run = run_scenario(long_roll, setup);
    EXPECT_EQ(run.pc->text_segment(), 0xB000);
    EXPECT_EQ(run.attr(0, 0), mono[0]);
    EXPECT_EQ(run.attr(2, 1), mono[1]);
    EXPECT_EQ(run.attr(1, 0), mono[1]); // the up mark
    EXPECT_EQ(run_scenario(long_roll, {"", machine::KeyScript("P"), setup.options, {}}).attr(10, 29), mono[2]);

    Before before;
    setup = {"", machine::KeyScript("Esc"), setup.options, fill_screen(before)};
    expect_given_back(run_scenario(long_roll, setup), before);
}

TEST(RollOnPageOne, AColourPageOtherThanZeroIsUsedAndGivenBack) {
    EXPECT_EQ(RollRun{expect_page_one_used_and_given_back(long_roll, "Down", roll::start_roll)}.counter(), 2);
}

TEST_F(RollScenario, PrintingDisabledLeavesPWithoutUse) {
    tools::RollDescription roll = test_roll(133);
    roll.options.print_enabled = false;
    const Bytes file = build_roll(roll);
    const RollRun plain = run_scenario(file, "", "Down");
    const RollRun pressed = run_scenario(file, "", "Down P Enter");
    EXPECT_TRUE(pressed.pc->text_page() == plain.pc->text_page());
    EXPECT_TRUE(pressed.printed().empty());
}

} // namespace
} // namespace roll_test

namespace roll_test {
namespace {

// The deepest paths of the reader's own real-mode code: the print dialog, a printout whose
// printer fails into the error box and is retried, and the quit box.
TEST(RealModeRoll, TheStackStaysWithinTheRoomTheBuilderKeeps) {
    tools::RollDescription roll = test_roll(40);
    roll.options.ask_before_quit = true;
    const uint32_t used = stack_taken_on_x86(build_roll(roll), " 3", "Down P KP+ Enter R Esc N Esc Y", 4);
    EXPECT_LE(used, machine::stack_reserve) << "the reader's stack took " << used << " bytes";
    RecordProperty("stack_bytes", int(used));
}

} // namespace
} // namespace roll_test
