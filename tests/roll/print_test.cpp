// The print dialog (its cells, its keys, its options) and the printout of the document (the
// bytes on the printer, page breaks, stops and failures).
#include "tests/roll/scenario.h"

namespace roll_test {
namespace {

using machine::PortId;

const Bytes long_roll = build_roll(133); // line_count 134

std::string as_text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// What the printer gets for a roll of test_roll(lines): every line behind the margin with CR LF,
// the closing 0x1A line as '_', and a form feed whenever page_lines lines are on the page.
std::string printout(int lines, int page_lines, const std::string& margin = " ") {
    std::string out;
    for (int k = 1, on_page = 0; k <= lines + 1; ++k) {
        out += margin + (k <= lines ? "line " + std::to_string(k) : "_") + "\r\n";
        if (++on_page >= page_lines) {
            out += '\f';
            on_page = 0;
        }
    }
    return out;
}

Bytes roll_with_page_lines(int lines, uint16_t page_lines) {
    tools::RollDescription roll = test_roll(lines);
    roll.options.page_lines = page_lines;
    return build_roll(roll);
}

TEST_F(RollScenario, TheDialogOverTheScreen) {
    const RollRun run = run_scenario(long_roll, "", "P");
    expect_dialog_black_area(run, 9, 14);
    const char* rows[] = {"┌───── PRINTOUT ─────┐", "│ Printer port  LPT1 │", "│ ± Left margin    1 │",
                          "└ Ret=Go - Esc=abort ┘"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(run.text(10 + i, 29, 22), rows[i]);
    EXPECT_EQ(run.text(15, 1, 8), "line 14 "); // below the black area: the view
    EXPECT_EQ(run.attr(15, 27), colours[1]);
    // The box and its texts in colours[2], the port name too (the texts end in "#2"); key
    // letters, the margin field, "Ret" and "Esc" in colours[3].
    const uint8_t box = colours[2], key = colours[3];
    for (const auto& [row, column, attribute] : std::vector<std::tuple<int, int, uint8_t>>{
             {10, 29, box}, {10, 35, box}, {10, 49, box}, {10, 50, box}, {11, 30, box}, {11, 31, key},
             {11, 32, box}, {11, 44, box}, {11, 45, box}, {11, 48, box}, {11, 49, box}, {12, 31, key},
             {12, 32, box}, {12, 43, box}, {12, 44, key}, {12, 48, key}, {12, 49, box}, {13, 29, box},
             {13, 30, key}, {13, 33, key}, {13, 34, box}, {13, 40, key}, {13, 42, key}, {13, 43, box},
             {13, 49, box}, {13, 50, box}})
        EXPECT_EQ(run.attr(row, column), attribute) << row << "," << column;
    EXPECT_EQ(run.pc->bell_count(), 0);
}

struct DialogKeys {
    const char* keys; // after P
    const char* port;
    const char* margin;
};

class DialogKeyCases : public RollScenario, public ::testing::WithParamInterface<DialogKeys> {};

TEST_P(DialogKeyCases, ChangeTheOptionsAndDrawTheWholeDialogAgain) {
    const DialogKeys& c = GetParam();
    const RollRun run = run_scenario(long_roll, "", std::string("P ") + c.keys);
    EXPECT_EQ(run.text(11, 45, 4), c.port);
    EXPECT_EQ(run.text(12, 44, 5), c.margin);
    EXPECT_EQ(run.pc->bell_count(), 0); // no key of the dialog rings the bell
    EXPECT_EQ(run.end, machine::RunEnd::keys_ran_out);
    EXPECT_EQ(run.attr(9, 27), 0x00);
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogKeyCases, ::testing::Values(
    DialogKeys{"P", "LPT2", "    1"},
    DialogKeys{"p P", "COM1", "    1"},
    DialogKeys{"P P P", "COM2", "    1"},
    DialogKeys{"P P P P", "LPT1", "    1"},
    DialogKeys{"Alt-P", "LPT2", "    1"}, // the scan code alone counts
    DialogKeys{"KP+", "LPT1", "    2"},
    DialogKeys{"= +", "LPT1", "    3"},
    DialogKeys{"KP-", "LPT1", "    0"},
    DialogKeys{"- KP- _", "LPT1", "    0"}, // the margin stays at 0
    DialogKeys{"KP+ KP+ KP+ KP+ KP+ KP+ KP+ KP+ KP+", "LPT1", "   10"},
    DialogKeys{"KP+ KP+ KP+ KP+ KP+ KP+ KP+ KP+ KP+ KP-", "LPT1", "    9"}, // no stale digit
    DialogKeys{"Tab Space X Down C F F1", "LPT1", "    1"}),
    [](const auto& info) { return keys_name(info.param.keys); });

TEST_F(RollScenario, EscClosesTheDialogAndTheOptionsLast) {
    const RollRun plain = run_scenario(long_roll, " 5", "");
    const RollRun closed = run_scenario(long_roll, " 5", "P P KP+ Esc");
    EXPECT_TRUE(closed.pc->text_page() == plain.pc->text_page());
    EXPECT_TRUE(closed.printed(PortId::lpt2).empty());

    const RollRun reopened = run_scenario(long_roll, "", "P P KP+ Esc Down P");
    EXPECT_EQ(reopened.text(11, 45, 4), "LPT2");
    EXPECT_EQ(reopened.text(12, 44, 5), "    2");
    const RollRun printed = run_scenario(long_roll, "", "P P KP+ Esc P Enter");
    EXPECT_TRUE(printed.printed(PortId::lpt1).empty());
    EXPECT_EQ(as_text(printed.printed(PortId::lpt2)), printout(133, 60, "  "));
}

TEST_F(RollScenario, ThePrintoutOfTheWholeDocument) {
    struct Case {
        int lines;      // document lines before the closing 0x1A line
        int page_lines;
    };
    // 134 lines: form feeds after lines 60 and 120, none at the end; 120 lines end with one.
    for (const Case& c : {Case{133, 60}, Case{119, 60}, Case{133, 0}, Case{119, 0}, Case{5, 3}}) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, page_lines " + std::to_string(c.page_lines));
        const RollRun run = run_scenario(roll_with_page_lines(c.lines, uint16_t(c.page_lines)), " 50", "P Enter");
        const std::string printed = as_text(run.printed());
        EXPECT_EQ(printed, printout(c.lines, c.page_lines));
        if (c.page_lines == 60) {
            EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 2);
        }
        EXPECT_EQ(run.end, machine::RunEnd::keys_ran_out);
        EXPECT_NE(run.text(10, 35, 10), " PRINTOUT "); // the view is drawn anew: the dialog is gone
        EXPECT_EQ(run.first_row_line(), c.lines + 1 > 22 ? std::min(50, c.lines + 1 - 21) : 1);
    }
}

TEST_F(RollScenario, ThePrintedFormOfMarkedLines) {
    tools::RollDescription roll = test_roll(0);
    roll.lines = {"", "\tTab #Bbright#1 ~1Fx", "a\xE5" "b\xE0" "8c", "## #b"};
    const RollRun run = run_scenario(build_roll(roll), "", "P KP- Enter");
    EXPECT_EQ(as_text(run.printed()), "\r\n_Tab bright ~1Fx\r\na     b        c\r\n# b\r\n_\r\n");
}

TEST_F(RollScenario, EscWhilePrintingSilencesTheRest) {
    const std::string all = printout(133, 60);
    const size_t stop_at = all.find(" line 70\r\n") + 3; // during line 70
    const RollRun run = run_scenario(long_roll, {"", machine::KeyScript("P Enter"), {}, press_at_byte(stop_at, "Esc Down")});
    EXPECT_EQ(as_text(run.printed()), all.substr(0, stop_at));
    EXPECT_EQ(run.end, machine::RunEnd::keys_ran_out); // back in the view, waiting for a key
    EXPECT_EQ(run.counter(), 1);                      // the Down behind the Esc was dropped
    EXPECT_EQ(run.attr(9, 27), colours[1]);

    // The next printout sends again.
    const RollRun again = run_scenario(long_roll, {"", machine::KeyScript("P Enter P Enter"), {}, press_at_byte(stop_at, "Esc")});
    EXPECT_EQ(as_text(again.printed()), all.substr(0, stop_at) + all);
}

TEST_F(RollScenario, APrinterThatFailsShowsTheErrorBox) {
    const auto failing = [](PortId port, machine::PortFault fault, int times = -1) {
        return [=](machine::Machine& pc) { pc.port(port).set_fault(fault, times); };
    };
    // A parallel port: three attempts, then the box with the bell.
    RollRun run = run_scenario(long_roll, {"", machine::KeyScript("P Enter"), {}, failing(PortId::lpt1, machine::PortFault::timeout)});
    EXPECT_EQ(run.text(12, 32, 15), "╔═════════════╗");
    EXPECT_EQ(run.text(13, 32, 15), "║ PRINT ERROR ║");
    EXPECT_EQ(run.text(14, 32, 15), "╚ Retry/Abort ╝");
    EXPECT_EQ(run.text(11, 29, 22), "│ Printer port  LPT1 │"); // the dialog stays around the box
    EXPECT_EQ(run.attr(13, 33), 0x4F);
    EXPECT_EQ(run.pc->port(PortId::lpt1).attempts(), 3);
    EXPECT_EQ(run.pc->bell_count(), 1);

    // A or Esc aborts: nothing more is tried, and the view comes back whole.
    for (const char* key : {"A", "Alt-A", "Esc"}) {
        run = run_scenario(long_roll, {"", machine::KeyScript(std::string("P Enter ") + key), {},
                                       failing(PortId::lpt1, machine::PortFault::io_error)});
        EXPECT_EQ(run.pc->port(PortId::lpt1).attempts(), 3) << key;
        EXPECT_TRUE(run.printed().empty()) << key;
        EXPECT_EQ(run.attr(9, 27), colours[1]) << key;
    }

    // Any other key retries the same byte; the printout then goes on whole.
    run = run_scenario(long_roll, {"", machine::KeyScript("P Enter R"), {}, failing(PortId::lpt1, machine::PortFault::timeout, 3)});
    EXPECT_EQ(as_text(run.printed()), printout(133, 60));
    EXPECT_EQ(run.pc->port(PortId::lpt1).attempts(), 3 + int(printout(133, 60).size()));

    // A serial port: the box after one attempt.
    run = run_scenario(long_roll, {"", machine::KeyScript("P P P Enter"), {}, failing(PortId::com1, machine::PortFault::timeout)});
    EXPECT_EQ(run.text(13, 32, 15), "║ PRINT ERROR ║");
    EXPECT_EQ(run.pc->port(PortId::com1).attempts(), 1);
}

} // namespace
} // namespace roll_test
