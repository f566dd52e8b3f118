// The clock of the simulated PC: real time, or virtual time that the machine advances when the
// program idles or polls the keyboard, so that long waits take no real time.
#pragma once
#include <cstdint>

namespace machine {

class Clock {
public:
    explicit Clock(bool is_virtual);
    bool is_virtual() const { return virtual_; }
    // BIOS timer ticks since midnight (18.2065 per second).
    uint32_t ticks() const;
    // Virtual time moves on by this many ticks; real time ignores it.
    void advance(uint32_t ticks);
    struct DateTime {
        uint16_t year;
        uint8_t month, day, weekday, hour, minute, second, hundredths;
    };
    DateTime now() const;

private:
    bool virtual_;
    uint64_t virtual_ticks_; // since the virtual start
};

} // namespace machine
