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
    m.set_mouse(10, 10, 1);
    Regs r = call(m, 0x33, reset);
    EXPECT_EQ(r.ax, 0xFFFF);
    EXPECT_EQ(r.bx, 2);
    Regs state;
    state.ax = 3;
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

} // namespace
} // namespace machine
