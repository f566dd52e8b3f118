// The print dialog (its cells, its keys, its options) and the chapter printout (the bytes on
// the printer, page breaks, stops and failures).
#include "tests/book/scenario.h"

#include <algorithm>

#include "book/book_settings.h"
#include "machine/key_names.h"

namespace book_test {
namespace {

using machine::PortId;

const Bytes four_chapters = build_book(book_source({3, 3, 3, 3}));

std::string as_text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The printed heading block of a chapter with the given margin.
std::string heading(int chapter, const std::string& margin = " ") {
    const std::string rule = margin + std::string(78, '=') + "\r\n";
    return rule + margin + "Test Book - Chapter " + std::to_string(chapter) + "\r\n" + rule + "\r\n";
}

TEST_F(BookScenario, TheDialogOverTheScreen) {
    const BookRun run = run_scenario(four_chapters, "", "P");
    expect_dialog_black_area(run, 9, 16);
    const char* rows[] = {"┌───── PRINTOUT ─────┐", "│ Chapter       this │", "│ Printer port  LPT1 │",
                          "│ Form feeds     yes │", "│ ± Left margin    1 │", "└ Ret=Go - Esc=abort ┘"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(run.text(10 + i, 29, 22), rows[i]);
    // Attributes: the box and its texts in colours[2]; key letters, values, the margin field,
    // "Ret" and "Esc" in colours[3].
    const uint8_t box = colours[2], value = colours[3];
    for (const auto& [row, column, attribute] : std::vector<std::tuple<int, int, uint8_t>>{
             {10, 29, box}, {10, 35, box}, {10, 49, box}, {11, 30, box}, {11, 31, value}, {11, 32, box},
             {11, 44, box}, {11, 45, value}, {11, 48, value}, {11, 49, box}, {12, 31, value}, {12, 45, value},
             {13, 31, value}, {13, 45, box}, {13, 46, value}, {14, 31, value}, {14, 32, box}, {14, 43, box},
             {14, 44, value}, {14, 48, value}, {15, 30, value}, {15, 33, value}, {15, 34, box}, {15, 40, value},
             {15, 42, value}, {15, 43, box}, {15, 50, box}})
        EXPECT_EQ(run.attr(row, column), attribute) << row << "," << column;
    EXPECT_EQ(run.pc->bell_count(), 0);
}

struct DialogKeys {
    const char* keys; // after P
    const char* scope;
    const char* port;
    const char* form_feeds;
    const char* margin;
    int bells;
};

class DialogKeyCases : public BookScenario, public ::testing::WithParamInterface<DialogKeys> {};

TEST_P(DialogKeyCases, ChangeTheOptions) {
    const DialogKeys& c = GetParam();
    const BookRun run = run_scenario(four_chapters, "", std::string("P ") + c.keys);
    EXPECT_EQ(run.text(11, 45, 4), c.scope);
    EXPECT_EQ(run.text(12, 45, 4), c.port);
    EXPECT_EQ(run.text(13, 46, 3), c.form_feeds);
    EXPECT_EQ(run.text(14, 44, 5), c.margin);
    EXPECT_EQ(run.pc->bell_count(), c.bells);
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogKeyCases, ::testing::Values(
    DialogKeys{"C", " all", "LPT1", "yes", "    1", 1},
    DialogKeys{"C C", "this", "LPT1", "yes", "    1", 2},
    DialogKeys{"Alt-C", " all", "LPT1", "yes", "    1", 1}, // the scan code alone counts
    DialogKeys{"P", "this", "LPT2", "yes", "    1", 1},
    DialogKeys{"p P", "this", "COM1", "yes", "    1", 2},
    DialogKeys{"P P P", "this", "COM2", "yes", "    1", 3},
    DialogKeys{"P P P P", "this", "LPT1", "yes", "    1", 4},
    DialogKeys{"F", "this", "LPT1", " no", "    1", 1},
    DialogKeys{"F F", "this", "LPT1", "yes", "    1", 2},
    DialogKeys{"KP+", "this", "LPT1", "yes", "    2", 1},
    DialogKeys{"= +", "this", "LPT1", "yes", "    3", 2},
    DialogKeys{"KP-", "this", "LPT1", "yes", "    0", 1},
    DialogKeys{"- KP- _", "this", "LPT1", "yes", "    0", 3}, // the margin stays at 0, with the bell
    DialogKeys{"KP+ KP+ KP+ KP+ KP+ KP+ KP+ KP+ KP+", "this", "LPT1", "yes", "   10", 9},
    DialogKeys{"KP+ KP+ KP+ KP+ KP+ KP+ KP+ KP+ KP+ KP-", "this", "LPT1", "yes", "    9", 10},
    DialogKeys{"Tab Space X Down F1", "this", "LPT1", "yes", "    1", 0}),
    [](const auto& info) { return keys_name(info.param.keys); });

TEST_F(BookScenario, TheMarginFieldHoldsFiveDigits) {
    Bytes file = four_chapters;
    patch(file, book::field::left_margin, 65535);
    const BookRun full = run_scenario(file, "", "P");
    EXPECT_EQ(full.text(14, 32, 17), " Left margin65535"); // right behind the label
    EXPECT_EQ(run_scenario(file, "", "P KP+").text(14, 44, 5), "    0");
    EXPECT_EQ(run_scenario(file, "", "P KP-").text(14, 44, 5), "65534");
}

TEST_F(BookScenario, EscClosesTheDialogAndTheScreenComesBackWhole) {
    for (const char* view : {"", "Enter", "Down Down"}) {
        SCOPED_TRACE(view);
        const BookRun plain = run_scenario(four_chapters, " 2", view);
        const BookRun closed = run_scenario(four_chapters, " 2", std::string(view) + " P C F KP+ Esc");
        EXPECT_TRUE(closed.pc->text_page() == plain.pc->text_page());
        EXPECT_TRUE(closed.printed().empty());
    }
}

TEST_F(BookScenario, WithPrintingDisabledPDoesNothing) {
    const Bytes file = build_book(book_source({3, 30}, "@print_enabled no\n"));
    for (const char* view : {"", "Enter", "Right Down"}) {
        SCOPED_TRACE(view);
        const BookRun plain = run_scenario(file, "", view);
        const BookRun pressed = run_scenario(file, "", std::string(view) + " P");
        EXPECT_TRUE(pressed.pc->text_page() == plain.pc->text_page());
        EXPECT_TRUE(pressed.printed().empty());
    }
}

TEST_F(BookScenario, OptionsLastForTheRest) {
    const BookRun shown = run_scenario(four_chapters, "", "P P P C F KP+ Esc Enter P");
    EXPECT_EQ(shown.text(11, 45, 4), " all");
    EXPECT_EQ(shown.text(12, 45, 4), "COM1");
    EXPECT_EQ(shown.text(13, 46, 3), " no");
    EXPECT_EQ(shown.text(14, 44, 5), "    2");
    const BookRun printed = run_scenario(four_chapters, "", "P P P C F KP+ Esc Enter P Enter");
    EXPECT_TRUE(printed.printed(PortId::lpt1).empty());
    std::string all;
    for (int k = 1; k <= 4; ++k) {
        all += heading(k, "  ");
        for (int line = 1; line <= 3; ++line)
            all += "  c" + std::to_string(k) + " line " + std::to_string(line) + "\r\n";
    }
    all += "  _\r\n"; // the book's closing 0x1A line
    EXPECT_EQ(as_text(printed.printed(PortId::com1)), all);
}

TEST_F(BookScenario, ThePrintedChapter) {
    const Bytes file = build_book(book_source({3, 3}) + "@chapter Marked\n\n#Bbold#1 and\ttab\nwide   gap\n" +
                                  chapter_source(4, 3));
    const std::string lines = "\r\n bold and_tab\r\n wide   gap\r\n";
    struct Case {
        const char* keys;
        std::string bytes;
    };
    for (const Case& c : {
             Case{"P Enter", heading(3) + " " + lines + "\f"},
             Case{"P F Enter", heading(3) + " " + lines},
             Case{"P KP- Enter", heading(3, "") + "\r\nbold and_tab\r\nwide   gap\r\n\f"},
             Case{"P KP+ KP+ Enter", heading(3, "   ") + "   \r\n   bold and_tab\r\n   wide   gap\r\n\f"},
             Case{"Enter P Enter", heading(3) + " " + lines + "\f"}, // from the index: the chapter under the bar
         }) {
        SCOPED_TRACE(c.keys);
        const BookRun run = run_scenario(file, " 3", c.keys);
        EXPECT_EQ(as_text(run.printed()), c.bytes);
    }
    // Chapters from 10 on.
    const BookRun twelve = run_scenario(build_book(book_source(std::vector<int>(12, 1))), " 12", "P Enter");
    EXPECT_EQ(as_text(twelve.printed()).substr(81, 25), " Test Book - Chapter 12\r\n");
}

TEST_F(BookScenario, PageBreaks) {
    // Lines per printed page in order, the pages split at each form feed: the heading's four
    // lines count on the first page, and the closing form feed ends the last one.
    struct Case {
        const char* extra;
        int lines;
        std::vector<int> pages;
    };
    for (const Case& c : {Case{"", 55, {59, 0}}, Case{"", 56, {60, 0, 0}}, Case{"", 116, {60, 60, 0, 0}},
                          Case{"", 117, {60, 60, 1, 0}}, Case{"@page_lines 3\n", 3, {5, 2, 0}}}) {
        SCOPED_TRACE(c.lines);
        const BookRun run = run_scenario(build_book(book_source({c.lines, 1}, c.extra)), "", "P Enter");
        std::vector<int> pages{0};
        for (const uint8_t b : run.printed()) {
            if (b == '\f') pages.push_back(0);
            if (b == '\n') ++pages.back();
        }
        EXPECT_EQ(pages, c.pages);
    }
}

TEST_F(BookScenario, AllChaptersInBookOrder) {
    for (const int count : {1, 4}) {
        SCOPED_TRACE(count);
        const BookRun run = run_scenario(build_book(book_source(std::vector<int>(count, 2))), " 2", "P C Enter");
        const std::string printed = as_text(run.printed());
        size_t at = 0;
        for (int k = 1; k <= count; ++k) {
            at = printed.find(heading(k), at);
            ASSERT_NE(at, std::string::npos) << k;
        }
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), count);
    }
}

TEST_F(BookScenario, AfterPrintingTheViewGoesOnWithItsOwnChapter) {
    const Bytes file = build_book(book_source({40, 23, 3}));
    const BookRun run = run_scenario(file, " 2", "Down P C Enter Down Down");
    EXPECT_EQ(run.shown_chapter(), 2);
    EXPECT_EQ(run.text(0, 62, 18), "Chapter 2 Line 2 ┐"); // bounded by its own 23 lines
    EXPECT_EQ(run.text(2, 1, 10), "c2 line 2 ");
    EXPECT_EQ(run.text(24, 4, 3), "─ ←"); // the status text of a chapter that scrolls
    EXPECT_EQ(run.attr(9, 27), colours[1]); // the dialog is gone
}

TEST_F(BookScenario, EscWhilePrintingSilencesTheRest) {
    // Four chapters of 40 lines: each heading takes 2 x 81 + 23 + 2 bytes with margin 1, each
    // line " cN line K" CR LF 12 or 13 bytes.
    const Bytes file = build_book(book_source({40, 40, 40, 40}));
    const std::string one = as_text(run_scenario(file, "", "P Enter").printed());
    const size_t stop_at = one.find(" c1 line 5\r\n") + 3; // during line 5

    BookRun single = run_scenario(file, {"", machine::KeyScript("P Enter"), {}, press_at_byte(stop_at, "Esc Down")});
    EXPECT_EQ(as_text(single.printed()), one.substr(0, stop_at));
    EXPECT_EQ(single.text(0, 62, 18), "Chapter 1 Line 1 ┐"); // the Down behind the Esc was dropped
    EXPECT_EQ(single.attr(9, 27), colours[1]);

    const std::string all = as_text(run_scenario(file, "", "P C Enter").printed());
    const size_t in_chapter_2 = all.find(" c2 line 5\r\n") + 3;
    const BookRun stopped =
        run_scenario(file, {"", machine::KeyScript("P C Enter"), {}, press_at_byte(in_chapter_2, "Esc")});
    EXPECT_EQ(as_text(stopped.printed()), all.substr(0, in_chapter_2));
    EXPECT_EQ(stopped.end, machine::RunEnd::keys_ran_out); // back in the view, waiting for a key
    EXPECT_EQ(stopped.attr(9, 27), colours[1]);
}

TEST_F(BookScenario, APrinterThatFailsIsAbortedFromTheErrorBox) {
    RunSetup setup{"", machine::KeyScript("P Enter"), {}, [](machine::Machine& pc) {
                       pc.port(PortId::lpt1).set_fault(machine::PortFault::timeout);
                   }};
    const BookRun failing = run_scenario(four_chapters, setup);
    EXPECT_EQ(failing.text(13, 32, 15), "║ PRINT ERROR ║");
    EXPECT_EQ(failing.pc->port(PortId::lpt1).attempts(), 3);

    setup.keys = machine::KeyScript("P Enter A");
    const BookRun aborted = run_scenario(four_chapters, setup);
    EXPECT_EQ(aborted.pc->port(PortId::lpt1).attempts(), 3); // nothing more is tried
    EXPECT_EQ(aborted.text(13, 32, 15), run_scenario(four_chapters, "", "").text(13, 32, 15));
}

// The positions that the file check lets through at the page's edges: the boxes from the
// lowest and the highest anchor, the title and a status text ending on the page's last cell.
// Both engines draw them alike.
TEST_F(BookScenario, StoredPositionsAtThePagesEdgesDrawAlikeOnBothEngines) {
    for (const uint16_t anchor : {uint16_t(664), uint16_t(4000 - 508)}) {
        Bytes file = build_book(book_source({3}, "@ask_before_quit yes\n"));
        patch(file, book::field::dialog_anchor, anchor);
        patch(file, book::field::title_pos, 4000 - 2 * 9); // "Test Book"
        patch(file, book::field::index_status_pos, 4000 - 2 * 51);
        run_scenario(file, " 0", "P");
        run_scenario(file, " 0", "Esc");
        RunSetup printing{"", machine::KeyScript("P Enter"), {}, [](machine::Machine& pc) {
                              pc.port(PortId::lpt1).set_fault(machine::PortFault::timeout);
                          }};
        run_scenario(file, printing);
    }
}

// Aborted at the first blank of a margin of 65,535, the printout still goes through the rest of
// the chapter byte by byte, sending nothing: long work that gets nowhere and yet ends, on the
// x86 engine as on the native one.
TEST_F(BookScenario, AnAbortedPrintoutWithTheWidestMarginEndsOnBothEngines) {
    Bytes file = build_book(book_source({4}));
    patch(file, book::field::left_margin, 65535);
    RunSetup setup{"", machine::KeyScript("P Enter A"), {}, [](machine::Machine& pc) {
                       pc.port(PortId::lpt1).set_fault(machine::PortFault::timeout);
                   }};
    const BookRun aborted = run_scenario(file, setup);
    EXPECT_EQ(aborted.end, machine::RunEnd::keys_ran_out) << aborted.pc->fault_message();
    EXPECT_EQ(aborted.pc->port(PortId::lpt1).attempts(), 3);
}

} // namespace
} // namespace book_test
