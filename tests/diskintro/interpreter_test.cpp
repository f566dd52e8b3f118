// The interpreter, the start-up and exit around it, the handlers, and the screen, cursor and
// break statements.
#include <algorithm>

#include "diskintro/intro_state.h"
#include "tests/diskintro/scenario.h"

namespace intro_test {
namespace {

namespace field = diskintro::field;
using machine::RunEnd;

// A text statement that shows variables as the characters of their values plus 48 ('0' for 0),
// from column 0 of a row.
std::string show(int row, std::string_view variables) {
    std::string s = "5A" + std::to_string(row) + ",0,";
    for (const char v : variables) s += std::string("\xF6\xF8") + v + "+48,";
    return s;
}

uint32_t bios_vector(uint8_t number) { return uint32_t(0xF000) << 16 | number * 4; }

TEST(StartUp, NotesMemoryAndDateAndFindsTheScreen) {
    const struct {
        machine::MachineOptions options;
        uint16_t segment;
        uint8_t page;
        uint16_t cursor;
    } cases[] = {
        {{}, 0xB800, 0, 0x0607},
        {{.active_page = 1}, 0xB900, 1, 0x0607},
        {{.mono = true}, 0xB000, 0, 0x0B0C},
    };
    for (const auto& c : cases) {
        const IntroRun run = run_intro({"NA4,0,x", ">23,7", "Q"}, "", c.options);
        ASSERT_EQ(run.end, RunEnd::terminated) << run.pc->fault_message();
        EXPECT_EQ(run.field(field::screen_segment), c.segment);
        EXPECT_EQ(run.field(field::screen_page), c.page);
        EXPECT_EQ(run.pc->read8(c.segment, 2 * 4 * 80), 'x');
        EXPECT_EQ(run.pc->cursor_pos(c.page), 0x0307);
        EXPECT_EQ(run.pc->cursor_shape(), c.cursor);
        // Thursday 1 June 1995; 640 KB, of which the program keeps what its plan needs.
        EXPECT_EQ(run.variable('P'), 4);
        EXPECT_EQ(run.variable('Q'), 1);
        EXPECT_EQ(run.variable('R'), 6);
        EXPECT_EQ(run.variable('S'), 95);
        EXPECT_EQ(run.variable(']'), 640);
        const uint32_t kept = diskintro::memory_plan(run.field(field::work_area)).stack_top / 16;
        EXPECT_EQ(run.variable('\\'), (0xA000 - run.pc->program_segment() - kept - 1) >> 6);
        EXPECT_EQ(run.field(field::stack_limit) + diskintro::stack_reserve, kept * 16);
        EXPECT_EQ(run.field(field::pointer_state), 0); // no mouse driver
        for (const uint8_t vector : {0x1B, 0x21, 0x23, 0x24}) EXPECT_EQ(run.vector(vector), bios_vector(vector));
        EXPECT_EQ(run.pc->current_process(), run.pc->program_segment());
    }
}

// Before the first statement the time variables hold the time the interpretation began; after
// each statement, the time it ended.
TEST(Interpreter, RefreshesTheCursorRowAndTheTimeVariables) {
    const IntroRun run =
        run_intro({"=B", show(1, "ONMF"), ">22,5", "@x", show(2, "F"), "AA45", show(3, "ONM"), "Q"}, "Wait:60");
    EXPECT_EQ(run.row(1).substr(0, 4), "900" + std::string(1, char(48)));
    EXPECT_EQ(run.row(2).substr(0, 1), "3"); // the print statement left the cursor on row 3
    EXPECT_EQ(run.row(3).substr(0, 3), "90" + std::string(1, char(48 + 45)));
}

// Statements after the first quit statement are never read; a statement that begins with QU
// ends the run before anything of it is done.
TEST(Interpreter, StopsAtTheFirstQuitStatement) {
    for (const auto& script : {compiled({"5A0,0,one", "QUIT", "5A1,0,never"}),
                               compiled({"5A0,0,one", "Q", "5A1,0,never", "QUIT"}),
                               compiled({"5A0,0,one", "QUA", "Q"})}) {
        const IntroRun run = run_intro(intro_file(script), {});
        EXPECT_EQ(run.end, RunEnd::terminated);
        EXPECT_EQ(run.row(0).substr(0, 4), "one ");
        EXPECT_EQ(run.row(1), std::string(80, ' '));
    }
}

// Letters that are not statements, the letters of no action, an empty statement and a '%' byte
// do nothing of their own; the script goes on.
TEST(Interpreter, StatementsOfNoActionAndLettersOfNoStatement) {
    const IntroRun run = run_intro(
        {"Z", "?", "\x01x", "~", "p", "", "0", ":", "C", "O", "\\", "_", "n", "5A0,0,50% done", "Q"});
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(run.row(0).substr(0, 9), "50% done ");
}

// A statement that ends after its letter has no kind letter and no arguments: its handler reads
// nothing of what an earlier statement left behind its NUL in the buffer (here a statement of
// no action, whose bytes from the third on would read as arguments).
TEST(Interpreter, AStatementWithoutItsKindLetterReadsNothingBehindItsNul) {
    const struct {
        const char* left_behind;
        const char* statement;
        std::string keys;
        uint16_t i_j, timeout, cursor_shape;
        uint8_t a, c, f;
    } cases[] = {
        {"0_3,5,stale", "5", "", 0x1740, 0, 0x0607, 0, 40, 0},        // a centred empty text on row 8
        {"0_5", "A", "Wait:10 Esc", 0x1740, 0, 0x0607, 0x01, 10, 0}, // a wait without limit
        {"0_4", "=", "", 0x1747, 0, 0x0607, 0, 10, 0},               // J: I's foreground, its background
        {"0_3,10,20", ">", "", 0x1740, 0, 0x0607, 0, 10, 0},          // the cursor as it was, shown
    };
    for (const auto& c : cases) {
        const IntroRun run = run_intro({c.left_behind, c.statement, "Q"}, c.keys);
        EXPECT_EQ(run.end, RunEnd::terminated) << c.statement;
        EXPECT_EQ(run.row(3), std::string(80, ' ')) << c.statement;
        EXPECT_EQ(run.variable('I') << 8 | run.variable('J'), c.i_j) << c.statement;
        EXPECT_EQ(run.field(field::key_timeout_seconds), c.timeout) << c.statement;
        EXPECT_EQ(run.pc->cursor_shape(), c.cursor_shape) << c.statement;
        EXPECT_EQ(run.pc->cursor_pos(0), 0x0000) << c.statement;
        EXPECT_EQ(run.exit_code(), c.a) << c.statement;
        EXPECT_EQ(run.variable('C'), c.c) << c.statement;
        EXPECT_EQ(run.variable('F'), c.f) << c.statement;
    }
}

// The statement buffer holds 255 bytes and the NUL; a longer statement keeps its first 255.
TEST(Interpreter, ALongStatementIsCutToTheBuffer) {
    for (const size_t bytes : {255, 300}) {
        const std::string centred = "5A0,," + std::string(bytes - 5, 'x');
        const IntroRun run = run_intro({centred, show(1, "E"), "Q"});
        EXPECT_EQ(run.row(0), std::string(80, 'x')) << bytes;
        EXPECT_EQ(run.row(1)[0], char(250 + 48)) << bytes; // E: the text's bytes, 255 less "5A0,,"
    }
}

// Text functions rewrite the copy in the buffer, never the script.
TEST(Interpreter, TheScriptIsTheSameAfterARun) {
    const Bytes script = compiled({"5A0,0,\xF9/abc/", "5A1,0,\xFC/Hello/2,3", "Q"});
    const Bytes file = intro_file(script);
    const IntroRun run = run_intro(file, {});
    EXPECT_EQ(run.row(0).substr(0, 4), "ABC ");
    const uint16_t start = run.field(field::script_start);
    for (size_t i = 0; i < script.size(); ++i)
        ASSERT_EQ(run.pc->read8(run.pc->program_segment(), uint16_t(start + i)), script[i]) << i;
}

TEST(Interpreter, TheStackGuardEndsTheProgram) {
    RunSetup setup;
    setup.keys.then([](machine::Machine& m) { m.write16(m.program_segment(), field::stack_limit.offset, 0xFFFF); })
        .keys("Esc");
    const IntroRun run = run_intro(intro_file(compiled({"AA", "5A0,0,never", "Q"})), setup);
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(run.output(), "STACK overflow - task abandoned");
    EXPECT_EQ(run.exit_code(), 0x01);
    EXPECT_EQ(run.row(0), "STACK overflow - task abandoned" + std::string(49, ' '));
    EXPECT_EQ(run.vector(0x21), bios_vector(0x21));
}

// ---- Handlers ---------------------------------------------------------------------------------

TEST(Handlers, CtrlCInAWaitAsksWhetherToEndTheProgram) {
    const std::string question = "\r\n\aTerminate job (Y/N)?";
    const struct {
        const char* keys;
        uint8_t exit_code;
        std::string output;
    } cases[] = {
        {"Ctrl-C n", 0x31, question}, // the second wait ends with the N key
        {"Ctrl-C x Ctrl-C N", 0x31, question + question + question},
        {"Enter Ctrl-C Y", 0x1C, question}, // ends with A as it stands
        {"Enter Ctrl-C y", 0x1C, question},
    };
    for (const auto& c : cases) {
        const IntroRun run = run_intro({"AA", "AA", "Q"}, std::string(c.keys[0] == 'C' ? "Esc " : "") + c.keys);
        EXPECT_EQ(run.end, RunEnd::terminated) << c.keys;
        EXPECT_EQ(run.exit_code(), c.exit_code) << c.keys;
        EXPECT_EQ(run.output(), c.output) << c.keys;
        EXPECT_EQ(run.pc->bell_count(), int(std::count(c.output.begin(), c.output.end(), '\a'))) << c.keys;
    }
    const IntroRun answered = run_intro({"AA", show(0, "GA"), "Q"}, "Ctrl-C n");
    EXPECT_EQ(answered.variable('G'), 0x2E);
    EXPECT_EQ(answered.variable('A'), 0x31);
}

// Ctrl-Break: the program does nothing of its own; the wait reads the key code 0000h that the
// BIOS leaves for it.
TEST(Handlers, CtrlBreakIsIgnored) {
    const IntroRun run = run_intro({"AA", "5A0,0,on", "Q"}, "a Ctrl-Break");
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(run.output(), "");
    EXPECT_EQ(run.row(0).substr(0, 3), "on ");
    EXPECT_EQ(run.exit_code(), 0x1E);
    const IntroRun broken = run_intro({"AA", "Q"}, "Ctrl-Break");
    EXPECT_EQ(broken.exit_code(), 0x00);
}

// A Ctrl-C that DOS sees (typed ahead, found during a DOS call that checks for it): in break
// mode A the call goes on; in mode B the program ends with "Ctrl_Break".
TEST(Handlers, CtrlCSeenByDosIsIgnoredOrEndsTheProgramByTheBreakMode) {
    RunSetup typed_ahead;
    typed_ahead.prepare = [](machine::Machine& m) { m.push_key(0x2E03); };
    IntroRun run = run_intro(intro_file(compiled({"WA", "@Hi", "Q"})), typed_ahead);
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(run.output(), "^C\r\nHi\r\n");
    EXPECT_FALSE(run.pc->break_check());

    typed_ahead.keys.keys("Wait:10");
    run = run_intro(intro_file(compiled({"WB", "AA5", "5A0,0,never", "Q"})), typed_ahead);
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(run.output(), "^C\r\nCtrl_Break \r\n");
    EXPECT_EQ(run.exit_code(), 0);
    EXPECT_TRUE(run.pc->break_check());
    EXPECT_EQ(run.row(0).substr(0, 5), "^C   ");
    EXPECT_EQ(run.vector(0x21), bios_vector(0x21));
    EXPECT_EQ(run.vector(0x23), bios_vector(0x23)); // DOS puts back 23h and 24h
}

// However many Ctrl-C wait in break mode B, the program ends as with one: DOS takes each (its
// "^C"), the first ends the program, and the rest are ignored while it ends. The BIOS buffer
// holds 15 keys: of 50 typed, 14 Ctrl-C wait behind the key that the first wait reads.
TEST(Handlers, CtrlCTypedAheadInBreakModeBEndsTheProgramAsOneDoes) {
    for (const size_t typed : {1, 6, 50}) {
        RunSetup setup;
        setup.prepare = [typed](machine::Machine& m) {
            m.push_key(0x2D78); // x, for the first wait
            for (size_t k = 0; k < typed; ++k) m.push_key(0x2E03);
        };
        const IntroRun run = run_intro(intro_file(compiled({"AA", "WB", "5A0,0,never", "AA", "Q"})), setup);
        std::string output;
        for (size_t k = 0; k < std::min<size_t>(typed, 14); ++k) output += "^C\r\n";
        EXPECT_EQ(run.end, RunEnd::terminated) << typed << ": " << run.pc->fault_message();
        EXPECT_EQ(run.output(), output + "Ctrl_Break \r\n") << typed;
        EXPECT_EQ(run.exit_code(), 0x2D) << typed;
        EXPECT_EQ(run.pc->screen_text().find("never"), std::string::npos) << typed; // the first Ctrl-C ends it
        EXPECT_EQ(run.pc->keys_waiting(), 0u) << typed;
        EXPECT_EQ(run.vector(0x21), bios_vector(0x21)) << typed;
    }
}

TEST(Handlers, CriticalErrorsAreAnsweredWithFail) {
    std::vector<uint16_t> answers;
    RunSetup setup;
    machine::Regs error;
    error.ax = 0x1A02; // a write error on drive C:
    error.di = 0x0002;
    // DOS raises 24h on its own stack.
    setup.keys.then([&](machine::Machine& m) {
        m.raise({0x24, error, false, [&](const machine::Regs& r) { answers.push_back(r.ax); }, true});
    }).keys("x");
    const IntroRun run = run_intro(intro_file(compiled({"AA", "Q"})), setup);
    EXPECT_EQ(run.exit_code(), 0x2D);
    EXPECT_EQ(answers, (std::vector<uint16_t>{0x1A03, 0x1A03})); // both engines
}

// A terminate request that other code makes while the program runs passes the program's DOS
// hook, which notes its return code in A.
TEST(Handlers, TheDosHookNotesTheReturnCodeOfATerminateRequest) {
    RunSetup setup;
    machine::Regs terminate;
    terminate.ax = 0x4C07;
    setup.keys.then([&](machine::Machine& m) { m.raise({0x21, terminate, false, {}}); });
    setup.same_vectors = false; // the program never puts its vectors back
    const IntroRun run = run_intro(intro_file(compiled({"AA", "Q"})), setup);
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(run.exit_code(), 7);
    EXPECT_EQ(run.variable('A'), 7);
}

// ---- Screen, cursor and break statements ------------------------------------------------------

TEST(ScreenStatement, SetsTheColoursAndClears) {
    const struct {
        const char* statement;
        uint8_t i, j;
    } colours[] = {
        {"=A1", 0x11, 0x40},      {"=A,4", 0x47, 0x40}, {"=A+1", 0x18, 0x40}, {"=A16", 0x10, 0x40},
        {"=A,,5", 0x17, 0x50},    {"=X4", 0x17, 0x44},  {"=X", 0x17, 0x47},   {"=X,+1", 0x17, 0x57},
        {"=A-1,+1,-1", 0x26, 0x30},
    };
    for (const auto& c : colours) {
        const IntroRun run = run_intro({c.statement, "Q"});
        EXPECT_EQ(run.variable('I'), c.i) << c.statement;
        EXPECT_EQ(run.variable('J'), c.j) << c.statement;
    }
    for (const bool mono : {false, true}) {
        const IntroRun run = run_intro({"=A,,,2", "Q"}, "", {.mono = mono});
        EXPECT_EQ(run.pc->border_colour(), mono ? 0 : 2);
    }
}

TEST(ScreenStatement, ClearsThePageOrTheWindow) {
    // The page: blanks in 07h whatever I is, the cursor home, no variable changed.
    IntroRun run = run_intro({"=A14,1", "NA3,5,text", ">22,9", "=B", "Q"});
    EXPECT_EQ(run.row(3), std::string(80, ' '));
    EXPECT_EQ(run.attr(3, 5), 0x07);
    EXPECT_EQ(run.pc->cursor_pos(0), 0x0000);
    EXPECT_EQ(run.variable('I'), 0x1E);
    EXPECT_EQ(run.variable('B'), 3);
    EXPECT_EQ(run.variable('E'), 9);
    // The window, the whole screen: blanks in the new I, the cursor where it was.
    run = run_intro({"NA3,5,text", ">22,9", "=C4,2", "Q"});
    EXPECT_EQ(run.row(3), std::string(80, ' '));
    EXPECT_EQ(run.attr(0, 0), 0x24);
    EXPECT_EQ(run.attr(24, 79), 0x24);
    EXPECT_EQ(run.pc->cursor_pos(0), 0x0209);
}

TEST(CursorStatement, PlacesSizesAndShowsTheCursor) {
    const struct {
        const char* statement;
        bool mono;
        uint16_t pos, shape;
        uint8_t f;
    } cases[] = {
        {">23,", false, 0x0307, 0x0607, 3},     // row 3, the column it had; cursor_size 1
        {">A0", false, 0x0407, 0x2000, 4},      // size 0 hides it where it is
        {">A3,10,20", false, 0x0A14, 0x0407, 10}, {">A3,10,20", true, 0x0A14, 0x090C, 10},
        {">A9", false, 0x0407, 0x0607, 4},      // 9 counts as 1
        {">A,+1,-2", false, 0x0505, 0x0607, 5},
    };
    for (const auto& c : cases) {
        const IntroRun run = run_intro({">24,7", c.statement, show(20, "F"), "Q"}, "", {.mono = c.mono});
        EXPECT_EQ(run.pc->cursor_pos(0), c.pos) << c.statement;
        EXPECT_EQ(run.pc->cursor_shape(), c.shape) << c.statement;
        EXPECT_EQ(run.row(20)[0], char(c.f + 48)) << c.statement;
    }
}

TEST(BreakStatement, SetsTheBreakModeAndDosBreakChecking) {
    for (const char* mode : {"WB", "WA"}) {
        const IntroRun run = run_intro({mode, "Q"});
        EXPECT_EQ(run.field(field::break_mode), mode[1]);
        EXPECT_EQ(run.pc->break_check(), mode[1] == 'B');
    }
}

} // namespace
} // namespace intro_test
