// The clock of the simulated PC: real time, or virtual time that the machine advances when the
// program idles or polls the keyboard, so that long waits take no real time.
#pragma once
#include <chrono>
#include <cstdint>

namespace machine {

class Clock {
public:
    explicit Clock(bool is_virtual);
    bool is_virtual() const { return virtual_; }
    // BIOS timer ticks since midnight (18.2065 per second; 0x1800B0 in a day).
    uint32_t ticks() const;
    // Virtual time moves on by this many ticks; real time ignores it.
    void advance(uint32_t ticks);
    // Virtual time moves on by this many 64ths of a tick (what one read of the tick count costs).
    void advance_fraction(uint32_t sixty_fourths);
    // Ticks since the clock was made; never wraps at midnight (key scripts time their pauses by it).
    uint64_t elapsed_ticks() const;
    struct DateTime {
        uint16_t year;
        uint8_t month, day, weekday, hour, minute, second, hundredths; // weekday 0 = Sunday
    };
    DateTime now() const;

    static constexpr uint32_t ticks_per_day = 0x1800B0;
    // Where virtual time begins: Thursday 1 June 1995, 09:00:00.00.
    static constexpr DateTime virtual_start{1995, 6, 1, 4, 9, 0, 0, 0};

private:
    // Ticks (and 64ths) since midnight of the day the clock counts from.
    uint64_t fractions_since_day_start() const;

    bool virtual_;
    uint64_t virtual_ticks_ = 0; // in 64ths of a tick, since the virtual start
    std::chrono::steady_clock::time_point made_;
};

} // namespace machine
