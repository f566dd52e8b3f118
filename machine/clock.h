// The clock of the simulated PC: real time, or virtual time that the machine advances when the
// program idles or polls the keyboard, so that long waits take no real time.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>

namespace machine {

class Clock {
public:
    struct DateTime {
        uint16_t year;
        uint8_t month, day, weekday, hour, minute, second, hundredths; // weekday 0 = Sunday
    };

    // The virtual clock starts at `start` (virtual_start when none is given). The real clock
    // follows the time of day, or, given a start, runs on from it in real time. A start time
    // that falls between two timer ticks is first seen at the later tick; its weekday is
    // worked out from the date.
    explicit Clock(bool is_virtual, const std::optional<DateTime>& start = std::nullopt);
    bool is_virtual() const { return virtual_; }
    // BIOS timer ticks since midnight (18.2065 per second; 0x1800B0 in a day).
    uint32_t ticks() const;
    // Virtual time moves on by this many ticks; real time ignores it.
    void advance(uint32_t ticks);
    // Virtual time moves on by this many 64ths of a tick (what one read of the tick count costs).
    void advance_fraction(uint32_t sixty_fourths);
    // Ticks since the clock was made; never wraps at midnight (key scripts time their pauses by it).
    uint64_t elapsed_ticks() const;
    DateTime now() const;
    // A held clock stands still, as a PC's does while it is suspended: once resumed it runs on
    // from where it stood, behind the time of day by as long as it was held.
    void hold();
    void resume();

    static constexpr uint32_t ticks_per_day = 0x1800B0;
    // Where virtual time begins unless told otherwise: Thursday 1 June 1995, 09:00:00.00.
    static constexpr DateTime virtual_start{1995, 6, 1, 4, 9, 0, 0, 0};

private:
    // 64ths of a tick since midnight of the start day, on a clock that counts from a start.
    uint64_t fractions_since_day_start() const;

    bool virtual_;
    bool from_start_; // virtual, or real with a start given: the time counts on from start_
    int64_t start_day_ = 0;          // days since 1 January 1970 of the start date
    uint64_t start_fractions_ = 0;   // 64ths of a tick from that day's midnight to the start
    uint64_t virtual_ticks_ = 0;     // in 64ths of a tick, since the virtual start
    std::chrono::steady_clock::time_point made_;
    std::chrono::steady_clock::duration held_for_{}; // the holds that have ended
    std::optional<std::chrono::steady_clock::time_point> held_since_;
    // How far the real clock is behind the time of day (steady time while held).
    std::chrono::steady_clock::duration behind() const;
};

} // namespace machine
