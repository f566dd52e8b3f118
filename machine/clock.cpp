#include "machine/clock.h"

#include <ctime>

namespace machine {
namespace {

constexpr uint64_t fractions_per_tick = 64;
constexpr uint64_t fractions_per_day = uint64_t(Clock::ticks_per_day) * fractions_per_tick;

// Days since 1 January 1970 of a date of the proleptic Gregorian calendar, and back.
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

void civil_from_days(int64_t z, Clock::DateTime& out) {
    out.weekday = uint8_t(((z + 4) % 7 + 7) % 7); // 1 January 1970 was a Thursday
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    out.year = uint16_t(int64_t(yoe) + era * 400 + (m <= 2));
    out.month = uint8_t(m);
    out.day = uint8_t(d);
}

// The time of day that a tick count since midnight stands for.
void time_from_ticks(uint32_t tick, Clock::DateTime& out) {
    const uint64_t hundredths = uint64_t(tick) * 8640000 / Clock::ticks_per_day;
    out.hour = uint8_t(hundredths / 360000);
    out.minute = uint8_t(hundredths / 6000 % 60);
    out.second = uint8_t(hundredths / 100 % 60);
    out.hundredths = uint8_t(hundredths % 100);
}

uint64_t start_fractions() {
    const auto& s = Clock::virtual_start;
    const uint64_t seconds = uint64_t(s.hour) * 3600 + s.minute * 60 + s.second;
    return seconds * Clock::ticks_per_day / 86400 * fractions_per_tick;
}

struct RealNow {
    std::tm local;
    long milliseconds;
};

RealNow real_now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    RealNow now{};
    localtime_r(&ts.tv_sec, &now.local);
    now.milliseconds = ts.tv_nsec / 1000000;
    return now;
}

} // namespace

Clock::Clock(bool is_virtual) : virtual_(is_virtual), made_(std::chrono::steady_clock::now()) {}

uint64_t Clock::fractions_since_day_start() const { return start_fractions() + virtual_ticks_; }

uint32_t Clock::ticks() const {
    if (virtual_) return uint32_t(fractions_since_day_start() % fractions_per_day / fractions_per_tick);
    const RealNow now = real_now();
    const uint64_t ms = ((uint64_t(now.local.tm_hour) * 60 + now.local.tm_min) * 60 +
                         uint64_t(now.local.tm_sec % 60)) * 1000 + uint64_t(now.milliseconds);
    return uint32_t(ms * ticks_per_day / 86400000);
}

void Clock::advance(uint32_t ticks) {
    if (virtual_) virtual_ticks_ += uint64_t(ticks) * fractions_per_tick;
}

void Clock::advance_fraction(uint32_t sixty_fourths) {
    if (virtual_) virtual_ticks_ += sixty_fourths;
}

uint64_t Clock::elapsed_ticks() const {
    if (virtual_) return virtual_ticks_ / fractions_per_tick;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - made_).count();
    return uint64_t(ms) * ticks_per_day / 86400000;
}

Clock::DateTime Clock::now() const {
    DateTime out{};
    if (virtual_) {
        const uint64_t fractions = fractions_since_day_start();
        civil_from_days(days_from_civil(virtual_start.year, virtual_start.month, virtual_start.day) +
                            int64_t(fractions / fractions_per_day),
                        out);
        time_from_ticks(uint32_t(fractions % fractions_per_day / fractions_per_tick), out);
        return out;
    }
    const RealNow now = real_now();
    out.year = uint16_t(now.local.tm_year + 1900);
    out.month = uint8_t(now.local.tm_mon + 1);
    out.day = uint8_t(now.local.tm_mday);
    out.weekday = uint8_t(now.local.tm_wday);
    out.hour = uint8_t(now.local.tm_hour);
    out.minute = uint8_t(now.local.tm_min);
    out.second = uint8_t(now.local.tm_sec % 60);
    out.hundredths = uint8_t(now.milliseconds / 10);
    return out;
}

} // namespace machine
