#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <tuple>

#include "call.h"

namespace machine {
namespace {

using test::ah;
using test::call;

struct Seen {
    uint16_t year;
    int month, day, weekday, hour, minute, second, hundredths;
    uint32_t ticks;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << s.year << "-" << s.month << "-" << s.day << " (" << s.weekday << ") " << s.hour << ":"
               << s.minute << ":" << s.second << "." << s.hundredths << " tick " << s.ticks;
}

// The clock as a program sees it: DOS date and time, and the BIOS tick count.
Seen seen(Machine& m) {
    const Regs d = call(m, 0x21, ah(0x2A));
    const Regs t = call(m, 0x21, ah(0x2C));
    const Regs k = call(m, 0x1A, ah(0x00));
    const uint32_t ticks = uint32_t(k.cx) << 16 | k.dx;
    EXPECT_EQ(m.read16(bios_data_segment, 0x6C) | uint32_t(m.read16(bios_data_segment, 0x6E)) << 16, ticks);
    return {d.cx, d.dh(), d.dl(), d.al(), t.ch(), t.cl(), t.dh(), t.dl(), ticks};
}

TEST(VirtualClock, StartsAtAFixedTimeAndMovesOnlyWhenAdvanced) {
    struct Case {
        uint32_t advance; // ticks since the start
        Seen expected;
    };
    const Case cases[] = {
        {0, {1995, 6, 1, 4, 9, 0, 0, 0, 589890}},
        {820, {1995, 6, 1, 4, 9, 0, 45, 3, 590710}},    // 45 seconds and a bit
        {65544, {1995, 6, 1, 4, 10, 0, 0, 3, 655434}},  // an hour
        // 15 hours later it is 00:00:00.05 of Friday the 2nd, and the count has wrapped.
        {983150 + 1, {1995, 6, 2, 5, 0, 0, 0, 5, 1}},
    };
    for (const auto& c : cases) {
        Machine m;
        m.clock().advance(c.advance);
        EXPECT_EQ(seen(m), c.expected) << "after " << c.advance;
        EXPECT_EQ(seen(m), c.expected) << "reading does not move the clock";
    }
}

TEST(VirtualClock, MidnightIsReportedOnce) {
    Machine m;
    m.clock().advance(Clock::ticks_per_day - 589890 - 1);
    EXPECT_EQ(call(m, 0x1A, ah(0x00)).al(), 0);
    m.clock().advance(2);
    EXPECT_EQ(call(m, 0x1A, ah(0x00)).al(), 1);
    EXPECT_EQ(call(m, 0x1A, ah(0x00)).al(), 0);
}

TEST(VirtualClock, IdleCallsAndEmptyKeyPollsMoveItByOneTick) {
    Machine m;
    m.push_key(0x1C0D);
    Regs r;
    m.interrupt(0x28, r);
    EXPECT_EQ(m.timer_ticks(), 589891u);
    call(m, 0x16, ah(0x01)); // a key is waiting: no time passes
    EXPECT_EQ(m.timer_ticks(), 589891u);
    call(m, 0x16, ah(0x00));
    call(m, 0x16, ah(0x01));
    EXPECT_EQ(m.timer_ticks(), 589892u);
}

TEST(VirtualClock, AProgramWatchingTheTickCountSeesItChange) {
    Machine m;
    const uint32_t start = m.poll_timer();
    int reads = 1;
    while (m.poll_timer() == start) ++reads;
    EXPECT_LE(reads, 64);
    EXPECT_EQ(m.timer_ticks(), start + 1);
}

// The machine's clock can start at a given date and time: the virtual clock from the first tick
// at or after it, the real clock running on from it.
TEST(VirtualClock, StartsWhereTheMachineIsTold) {
    Machine m({.clock_start = Clock::DateTime{2000, 2, 28, 0, 23, 59, 30, 0}});
    Seen start = seen(m);
    EXPECT_EQ(start.weekday, 1); // a Monday
    EXPECT_EQ(std::tuple(start.hour, start.minute, start.second), std::tuple(23, 59, 30));
    EXPECT_LE(start.hundredths, 5);
    m.clock().advance(Clock::ticks_per_day);
    const Seen next = seen(m);
    EXPECT_EQ(std::tuple(next.year, next.month, next.day, next.weekday), std::tuple(2000, 2, 29, 2));
    m.clock().advance(1000); // 55 seconds
    const Seen after_midnight = seen(m);
    EXPECT_EQ(std::tuple(after_midnight.month, after_midnight.day, after_midnight.hour, after_midnight.minute),
              std::tuple(3, 1, 0, 0));
}

TEST(RealClock, RunsOnFromAGivenStart) {
    Machine m({.virtual_clock = false, .clock_start = Clock::DateTime{1999, 12, 31, 0, 23, 59, 0, 0}});
    const Seen s = seen(m);
    EXPECT_EQ(std::tuple(s.year, s.month, s.day, s.weekday), std::tuple(1999, 12, 31, 5));
    EXPECT_EQ(std::tuple(s.hour, s.minute), std::tuple(23, 59));
}

TEST(RealClock, FollowsTheTimeOfDay) {
    Machine m({.virtual_clock = false});
    const Seen s = seen(m);
    const uint32_t seconds = uint32_t(s.hour * 3600 + s.minute * 60 + s.second);
    EXPECT_NEAR(double(s.ticks), seconds * 18.2065, 40.0);
    EXPECT_GE(s.year, 2024);
    m.clock().advance(1000); // the real clock takes no orders
    EXPECT_LT(m.clock().elapsed_ticks(), 1000u);
}

// A held clock stands still however long it is held (here longer than two ticks), and runs on
// once resumed: both the clock that follows the time of day and one given a start.
TEST(RealClock, StandsStillWhileHeld) {
    for (const bool given_start : {false, true}) {
        MachineOptions options{.virtual_clock = false};
        if (given_start) options.clock_start = Clock::DateTime{1999, 12, 31, 0, 23, 59, 0, 0};
        Machine m(options);
        m.clock().hold();
        const Seen held = seen(m);
        const uint64_t elapsed = m.clock().elapsed_ticks();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        EXPECT_EQ(seen(m), held) << given_start;
        EXPECT_EQ(m.clock().elapsed_ticks(), elapsed) << given_start;
        m.clock().resume();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        EXPECT_GT(m.clock().elapsed_ticks(), elapsed) << given_start;
    }
}

} // namespace
} // namespace machine
