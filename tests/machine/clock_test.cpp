#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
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

// Ticks in a span of real time, counted as the clock counts them.
uint64_t ticks_in(std::chrono::steady_clock::duration span) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
    return uint64_t(ms) * Clock::ticks_per_day / 86400000;
}

// The real clock is checked against readings of the host's clock that the test takes before
// and after the machine's: what the machine shows must lie between them, however long the
// machine took to answer.
TEST(RealClock, RunsOnFromAGivenStart) {
    const auto before = std::chrono::steady_clock::now();
    Machine m({.virtual_clock = false, .clock_start = Clock::DateTime{1999, 12, 31, 0, 12, 0, 0, 0}});
    const Seen s = seen(m);
    const uint64_t most = ticks_in(std::chrono::steady_clock::now() - before);
    EXPECT_EQ(std::tuple(s.year, s.month, s.day, s.weekday), std::tuple(1999, 12, 31, 5));
    constexpr uint32_t noon = Clock::ticks_per_day / 2;
    EXPECT_GE(s.ticks, noon);
    EXPECT_LE(s.ticks, noon + most);
}

struct HostTime {
    int year, month, day, weekday;
    uint32_t second; // since midnight
};

HostTime host_time() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
            uint32_t((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec % 60)};
}

TEST(RealClock, FollowsTheTimeOfDay) {
    for (;;) {
        const HostTime before = host_time();
        const auto made = std::chrono::steady_clock::now();
        Machine m({.virtual_clock = false});
        const Seen s = seen(m);
        m.clock().advance(1000); // the real clock takes no orders
        const uint64_t elapsed = m.clock().elapsed_ticks();
        const uint64_t most_elapsed = ticks_in(std::chrono::steady_clock::now() - made);
        const HostTime after = host_time();
        // Midnight, or a clock put back, between the readings: read again.
        if (std::tuple(after.year, after.month, after.day) != std::tuple(before.year, before.month, before.day) ||
            after.second < before.second)
            continue;
        EXPECT_EQ(std::tuple(int(s.year), s.month, s.day, s.weekday),
                  std::tuple(before.year, before.month, before.day, before.weekday));
        const uint32_t second = uint32_t((s.hour * 60 + s.minute) * 60 + s.second);
        EXPECT_GE(second, before.second);
        EXPECT_LE(second, after.second);
        const auto tick_at = [](uint64_t second) { return uint32_t(second * Clock::ticks_per_day / 86400); };
        EXPECT_GE(s.ticks, tick_at(before.second)) << s;
        EXPECT_LE(s.ticks, tick_at(after.second + 1)) << s;
        EXPECT_LE(elapsed, most_elapsed);
        return;
    }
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
