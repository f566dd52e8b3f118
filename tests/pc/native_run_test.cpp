// Program code run natively: plain functions that call the platform interface, as the readers
// do, on a machine that answers them.
#include <gtest/gtest.h>

#include "machine/key_script.h"
#include "pc/host/native_run.h"
#include "pc/pc.h"

namespace machine {
namespace {

using pc::host::run_native;

// Shows the key it reads on the text page and on the printer, then ends with its character.
void echo_one_key() {
    const pc::VideoMode video = pc::video_get_mode();
    const uint16_t screen = uint16_t(0xB800 + 0x100 * video.page);
    const uint16_t key = pc::key_read();
    pc::far_write16(screen, 2 * (2 * 80 + 4), uint16_t(0x1E00 | (key & 0xFF)));
    pc::video_set_cursor_pos(video.page, 0x0205);
    pc::video_set_cursor_shape(0x2000);
    pc::video_teletype(7);
    pc::printer_send(0, uint8_t(key));
    pc::near_write8(0x0200, uint8_t(key));
    pc::dos_terminate(pc::near_read8(0x0200));
}

TEST(NativeRun, AProgramRunsUntilItTerminates) {
    Machine m({.active_page = 1});
    KeyScript keys("q");
    m.set_key_source(&keys);
    EXPECT_EQ(run_native(m, echo_one_key), RunEnd::terminated);
    EXPECT_EQ(m.exit_code(), 'q');
    EXPECT_EQ(m.char_at(2, 4), 'q');
    EXPECT_EQ(m.attr_at(2, 4), 0x1E);
    EXPECT_EQ(m.cursor_pos(1), 0x0205);
    EXPECT_EQ(m.cursor_shape(), 0x2000);
    EXPECT_EQ(m.bell_count(), 1);
    EXPECT_EQ(m.port(PortId::lpt1).bytes(), std::vector<uint8_t>{'q'});
    EXPECT_EQ(m.read8(m.program_segment(), 0x0200), 'q');
}

int keys_read;

// Reads keys as the readers do, idling while none is waiting, and never ends by itself.
void read_keys_forever() {
    for (;;) {
        uint16_t key;
        while (!pc::key_peek(&key)) pc::dos_idle();
        pc::key_read();
        ++keys_read;
    }
}

TEST(NativeRun, ARunEndsWhenItsKeysRunOut) {
    Machine m;
    KeyScript keys("Down Down PgDn");
    m.set_key_source(&keys);
    keys_read = 0;
    EXPECT_EQ(run_native(m, read_keys_forever), RunEnd::keys_ran_out);
    EXPECT_EQ(keys_read, 3);
    // An ended run is not run again.
    EXPECT_EQ(run_native(m, read_keys_forever), RunEnd::keys_ran_out);
    EXPECT_EQ(keys_read, 3);
}

TEST(NativeRun, AnEntryThatReturnsIsAFault) {
    Machine m;
    EXPECT_EQ(run_native(m, [] { pc::video_teletype('x'); }), RunEnd::fault);
    EXPECT_NE(m.fault_message().find("returned"), std::string::npos);
    EXPECT_EQ(m.char_at(0, 0), 'x');
}

TEST(NativeRun, WaitingForTheTimerTickTakesNoRealTime) {
    Machine m;
    int typed = 0;
    const RunEnd end = run_native(m, [&] {
        for (; typed < 20; ++typed) { // one click per tick, as the typing of a text does
            pc::speaker_port_write(uint8_t(pc::speaker_port_read() ^ 0x02));
            const uint8_t tick = pc::far_read8(0x0040, 0x006C);
            while (pc::far_read8(0x0040, 0x006C) == tick) {
            }
        }
        const pc::Time t = pc::dos_get_time();
        pc::dos_terminate(t.second);
    });
    EXPECT_EQ(end, RunEnd::terminated);
    EXPECT_EQ(typed, 20);
    EXPECT_EQ(m.speaker_flips(), 20);
    EXPECT_EQ(m.timer_ticks(), 589890u + 20);
    EXPECT_EQ(m.exit_code(), 1); // 20 ticks are a second and a bit
}

TEST(NativeRun, ServicesThroughTheBinding) {
    Machine m({.mouse_present = true});
    pc::host::ScopedMachine scope(m);
    EXPECT_EQ(pc::program_segment(), m.program_segment());
    pc::near_write16(0xFFFF, 0xBEEF); // wraps within the segment
    EXPECT_EQ(m.read8(m.program_segment(), 0xFFFF), 0xEF);
    EXPECT_EQ(m.read8(m.program_segment(), 0x0000), 0xBE);
    EXPECT_EQ(pc::memory_size_kb(), 640);
    const pc::Date d = pc::dos_get_date();
    EXPECT_EQ(d.year, 1995);
    EXPECT_EQ(d.weekday, 4);
    EXPECT_EQ(pc::mouse_reset().status, 0xFFFF);
    pc::mouse_set_position(400, 10);
    EXPECT_EQ(pc::mouse_state().x, 400);
    pc::dos_set_vector(0x60, {0x0800, 0x0123});
    EXPECT_EQ(pc::dos_get_vector(0x60).offset, 0x0123);
    pc::dos_set_break_check(1);
    EXPECT_EQ(pc::dos_get_break_check(), 1);
    uint16_t largest = 0;
    EXPECT_TRUE(pc::dos_resize(m.program_segment(), 0x1B8, &largest));
    EXPECT_FALSE(pc::dos_allocate(0xFFFF, &largest));
    EXPECT_EQ(largest, 0xA000 - 0x0800 - 0x1B8 - 1);
    pc::dos_set_process(m.program_segment());
    EXPECT_EQ(pc::serial_send(1, 'x'), 0x60);
    EXPECT_EQ(m.port(PortId::com2).bytes(), std::vector<uint8_t>{'x'});
    pc::near_write8(0x0300, 'H');
    pc::near_write8(0x0301, 'i');
    pc::near_write8(0x0302, '$');
    pc::dos_write_string(0x0300);
    pc::dos_write_char('!');
    EXPECT_EQ(m.row_bytes(0).substr(0, 4), "Hi! ");
}

TEST(NativeRunDeathTest, ProgramCallsOutsideARunStopTheProcess) {
    EXPECT_DEATH(pc::dos_idle(), "no machine running");
    EXPECT_DEATH(
        {
            Machine m;
            pc::host::ScopedMachine scope(m);
            pc::dos_terminate(0);
        },
        "ended outside run_native \\(terminated with exit code 0\\)");
}

} // namespace
} // namespace machine
