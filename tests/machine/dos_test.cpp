#include <gtest/gtest.h>

#include "call.h"

namespace machine {
namespace {

using test::ah;
using test::call;

TEST(Dos, TerminateKeepsTheExitCodeAndEndsTheRun) {
    Machine m;
    Regs r = ah(0x4C);
    r.set_al(0x2A);
    EXPECT_FALSE(m.interrupt(0x21, r));
    EXPECT_EQ(m.run_end(), RunEnd::terminated);
    EXPECT_EQ(m.exit_code(), 0x2A);
    EXPECT_EQ(describe_end(m), "terminated with exit code 42");
    Regs again = ah(0x4C);
    EXPECT_FALSE(m.interrupt(0x21, again)); // the first end stands
    EXPECT_EQ(m.exit_code(), 0x2A);
}

TEST(Dos, StandardOutputIsTeletypeOnTheActivePage) {
    Machine m({.active_page = 2});
    const uint16_t psp = m.program_segment();
    const std::string text = "\r\nTerminate job (Y/N)?$ignored";
    for (size_t i = 0; i < text.size(); ++i) m.write8(psp, uint16_t(0x200 + i), uint8_t(text[i]));
    call(m, 0x10, ah(0x02, 0x0200, 0, 0x0305)); // page 2: row 3, column 5
    Regs s = ah(0x09, 0, 0, 0x200);
    s.ds = psp;
    call(m, 0x21, s);
    EXPECT_EQ(m.row_bytes(4).substr(0, 21), "Terminate job (Y/N)? ");
    for (uint8_t ch : {uint8_t('A'), uint8_t('\t'), uint8_t('B'), uint8_t('\a')}) call(m, 0x21, ah(0x02, 0, 0, ch));
    EXPECT_EQ(m.row_bytes(4).substr(20, 10), "A   B     "); // TAB to the next multiple of 8
    EXPECT_EQ(m.cursor_pos(2), 0x0419);
    EXPECT_EQ(m.bell_count(), 1);
    EXPECT_EQ(m.read8(0xB800, 0), ' '); // page 0 untouched
}

TEST(Dos, VectorsLiveInTheTableAndStartAtTheBiosReturn) {
    Machine m;
    Regs get = ah(0x35);
    get.set_al(0x1B);
    Regs found = call(m, 0x21, get);
    EXPECT_EQ(found.es, 0xF000);
    EXPECT_EQ(found.bx, 0x1B * 4);
    EXPECT_EQ(m.read8(0xF000, 0x1B * 4), 0xCF);

    Regs set = ah(0x25, 0, 0, 0x1234);
    set.set_al(0x1B);
    set.ds = 0x0800;
    call(m, 0x21, set);
    found = call(m, 0x21, get);
    EXPECT_EQ(found.es, 0x0800);
    EXPECT_EQ(found.bx, 0x1234);
    EXPECT_EQ(m.read16(0, 0x1B * 4), 0x1234);
}

TEST(Dos, BreakCheckProcessAndUnknownFunctions) {
    Machine m;
    Regs set = ah(0x33, 0, 0, 0x0001);
    set.set_al(0x01);
    call(m, 0x21, set);
    Regs get = ah(0x33);
    EXPECT_EQ(call(m, 0x21, get).dl(), 1);
    EXPECT_TRUE(m.break_check());

    call(m, 0x21, ah(0x50, 0x1234));
    EXPECT_EQ(m.current_process(), 0x1234);
    EXPECT_EQ(call(m, 0x21, ah(0x62)).bx, 0x1234);

    const Regs unknown = call(m, 0x21, ah(0x3D)); // open a file: nothing of the kind here
    EXPECT_TRUE(unknown.carry);
    EXPECT_EQ(unknown.ax, 1);
    EXPECT_EQ(m.run_end(), RunEnd::running);
}

TEST(Dos, MemoryBlocks) {
    Machine m;
    const uint16_t psp = m.program_segment();
    auto resize = [&](uint16_t seg, uint16_t paragraphs) {
        Regs r = ah(0x4A, paragraphs);
        r.es = seg;
        return call(m, 0x21, r);
    };
    // The program holds everything up to A000h: a request for more fails and reports nothing.
    Regs r = call(m, 0x21, ah(0x48, 0xFFFF));
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, 8);
    EXPECT_EQ(r.bx, 0);
    EXPECT_FALSE(resize(psp, 0x10FA).carry); // what the readers need

    // Keep 1B8h paragraphs; the rest, less one header paragraph, is the largest free block.
    EXPECT_FALSE(resize(psp, 0x1B8).carry);
    r = call(m, 0x21, ah(0x48, 0xFFFF));
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.bx, 0xA000 - psp - 0x1B8 - 1);

    r = call(m, 0x21, ah(0x48, 0x100));
    ASSERT_FALSE(r.carry);
    const uint16_t block = r.ax;
    EXPECT_EQ(block, psp + 0x1B8 + 1);
    r = resize(psp, 0x200); // the new block stands in the way
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.bx, 0x1B8);
    r = resize(0x1234, 1);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, 9);

    Regs release = ah(0x49);
    release.es = block;
    EXPECT_FALSE(call(m, 0x21, release).carry);
    EXPECT_FALSE(resize(psp, 0x200).carry);
}

// DOS sees a Ctrl-C that waits in the key buffer during a character call, and during any other
// call but 33h, 50h, 51h and 62h when break checking is on. It takes the key, writes "^C" and a
// line end, raises 23h and leaves the call undone: it is made again after the handler.
TEST(Dos, CtrlCSeenDuringACallRaisesTheCtrlCInterrupt) {
    struct Case {
        uint8_t function;
        bool break_check;
        bool seen;
    };
    const Case cases[] = {
        {0x02, false, true}, {0x09, false, true}, {0x2C, false, false}, {0x2C, true, true},
        {0x25, true, true},  {0x33, true, false}, {0x50, true, false},  {0x62, true, false},
    };
    for (const Case& c : cases) {
        Machine m;
        Regs set = ah(0x33, 0, 0, c.break_check);
        set.set_al(0x01);
        call(m, 0x21, set);
        m.push_key(0x2E03);
        m.push_key(0x1E61);
        const uint16_t psp = m.program_segment();
        m.write8(psp, 0x200, '$');
        Regs r = ah(c.function, 0, 0x1234, c.function == 0x09 ? 0x200 : 'x');
        r.ds = psp;
        r.set_al(0x60);
        const Regs before = r;
        m.interrupt(0x21, r);
        const auto raised = m.take_raised();
        EXPECT_EQ(bool(raised), c.seen) << std::hex << int(c.function);
        EXPECT_EQ(m.keys_waiting(), c.seen ? 1u : 2u);
        if (!raised) continue;
        EXPECT_EQ(raised->number, 0x23);
        EXPECT_TRUE(raised->repeat_call);
        EXPECT_EQ(raised->regs.cx, 0x1234);
        EXPECT_EQ(r.ax, before.ax); // not carried out
        EXPECT_EQ(m.standard_output(), "^C\r\n");
        EXPECT_EQ(m.row_bytes(0).substr(0, 3), "^C ");
        EXPECT_EQ(m.cursor_pos(0), 0x0100);
    }
}

TEST(Dos, StandardOutputIsKeptAndTheDefaultCtrlCHandlerEndsTheProgram) {
    Machine m;
    m.write8(m.program_segment(), 0x300, 'o');
    m.write8(m.program_segment(), 0x301, 'k');
    m.write8(m.program_segment(), 0x302, '$');
    Regs s = ah(0x09, 0, 0, 0x300);
    s.ds = m.program_segment();
    call(m, 0x21, s);
    call(m, 0x21, ah(0x02, 0, 0, '\t'));
    EXPECT_EQ(m.standard_output(), "ok\t");
    Regs r;
    EXPECT_FALSE(m.interrupt(0x23, r));
    EXPECT_EQ(describe_end(m), "terminated with exit code 0");
}

// At the end DOS puts back the vectors 22h-24h from the current process's prefix, and leaves
// every other vector as the program left it.
TEST(Dos, TerminatingPutsBackTheVectorsThePrefixKeeps) {
    for (const uint8_t end : {0x00, 0x4C}) {
        Machine m;
        const uint16_t psp = m.program_segment();
        m.write16(psp, 0x0E, 0x1111); // the Ctrl-C vector the prefix keeps
        m.write16(psp, 0x10, 0x2222);
        for (const uint8_t vector : {0x1B, 0x23, 0x24}) {
            Regs set = ah(0x25, 0, 0, 0x0400);
            set.set_al(vector);
            set.ds = psp;
            call(m, 0x21, set);
        }
        call(m, 0x21, ah(end));
        EXPECT_EQ(m.run_end(), RunEnd::terminated);
        EXPECT_EQ(m.read16(0, 0x23 * 4), 0x1111);
        EXPECT_EQ(m.read16(0, 0x23 * 4 + 2), 0x2222);
        EXPECT_EQ(m.read16(0, 0x24 * 4), 0x24 * 4);
        EXPECT_EQ(m.read16(0, 0x24 * 4 + 2), 0xF000);
        EXPECT_EQ(m.read16(0, 0x1B * 4), 0x0400);
    }
}

TEST(Bios, MemorySizeAndSpeaker) {
    Machine m;
    EXPECT_EQ(call(m, 0x12, Regs{}).ax, 640);
    const uint8_t start = m.port_in(0x61);
    for (int i = 0; i < 10; ++i) m.port_out(0x61, uint8_t(m.port_in(0x61) ^ 0x02));
    m.port_out(0x61, uint8_t(m.port_in(0x61) ^ 0x01)); // another bit: no click
    EXPECT_EQ(m.speaker_flips(), 10);
    EXPECT_EQ(m.speaker_port(), uint8_t(start ^ 0x01));
    EXPECT_EQ(m.port_in(0x60), 0xFF);
}

TEST(Bios, MousePresentOrAbsent) {
    Machine absent;
    Regs reset;
    EXPECT_EQ(call(absent, 0x33, reset).ax, 0);

    Machine m({.mouse_present = true});
    Regs state;
    state.ax = 3;
    call(m, 0x33, state);
    m.set_mouse(10, 10, 1);
    Regs r = call(m, 0x33, reset);
    EXPECT_EQ(r.ax, 0xFFFF);
    EXPECT_EQ(r.bx, 2);
    r = call(m, 0x33, state);
    EXPECT_EQ(r.bx, 1); // the button is still held: a reset centres the pointer only
    EXPECT_EQ(r.cx, 320);
    EXPECT_EQ(r.dx, 100);
    Regs move;
    move.ax = 4;
    move.cx = 319;
    move.dx = 900;
    call(m, 0x33, move);
    r = call(m, 0x33, state);
    EXPECT_EQ(r.cx, 319);
    EXPECT_EQ(r.dx, 199);
}

// The driver reports each change of the buttons to at least one status call, and never a press
// to a program that has not yet seen the button up; moves alone come at once.
TEST(Bios, MouseButtonChangesWaitForTheProgramToReadThem) {
    Machine m({.mouse_present = true});
    Regs state;
    state.ax = 3;
    const auto reads = [&] { return call(m, 0x33, state).bx; };
    m.set_mouse(100, 50, 1); // pressed before the program ever asked
    m.set_mouse(110, 50, 0); // and released at once
    m.set_mouse(120, 50, 1); // pressed again
    m.set_mouse(130, 60, 1); // and moved while it waits
    EXPECT_EQ(m.mouse_latest().x, 130);
    EXPECT_EQ(reads(), 0);
    EXPECT_EQ(reads(), 1);
    EXPECT_EQ(reads(), 0);
    EXPECT_EQ(reads(), 1);
    EXPECT_EQ(call(m, 0x33, state).cx, 130);
    m.set_mouse(200, 80, 1); // a move alone
    EXPECT_EQ(call(m, 0x33, state).cx, 200);
    m.set_mouse(200, 80, 0); // the program has seen the press: the release comes at once
    EXPECT_EQ(reads(), 0);
}

} // namespace
} // namespace machine
