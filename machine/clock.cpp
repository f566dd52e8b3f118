/*
 * Keeps the simulated PC's time of day as ticks since midnight, counted in 64ths of a tick. A
 * virtual clock moves only through advance and advance_fraction, from the given start or
 * virtual_start. A real clock with a start adds steady-clock time since it was made, and one
 * without a start reads the host's local time. Time spent between hold and resume is taken off
 * both real readings.
 */
#include "machine/clock.h"

#include <ctime>

namespace machine {
namespace {

// The fractions let advance_fraction move a virtual clock by less than a tick.
constexpr uint64_t fractions_per_tick = 64;
constexpr uint64_t fractions_per_day = uint64_t(Clock::ticks_per_day) * fractions_per_tick;

// Days since 1 January 1970 of a date of the proleptic Gregorian calendar, and back.
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from 1 March, so a leap day falls at a year's end and January and February
    // belong to the year before.
    y -= m <= 2;
    // Eras of 400 years; the -399 makes the division round down for years below 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Day of the year counted from 1 March: 1 March gives 2/5 = 0, and 1 April gives (153 + 2) / 5
    // = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The last term moves day 0 from 1 March of year 0 to 1 January 1970.
    return era * 146097 + int64_t(doe) - 719468;
}

void civil_from_days(int64_t z, Clock::DateTime& out) {
    // 0 is Sunday, as in tm_wday; z = 0 gives 4, a Thursday. The second modulo keeps days before
    // 1970 in 0..6.
    out.weekday = uint8_t(((z + 4) % 7 + 7) % 7); // 1 January 1970 was a Thursday
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March, so mp 10 and 11 are January and February of the following year,
    // which the + (m <= 2) below adds.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    out.year = uint16_t(int64_t(yoe) + era * 400 + (m <= 2));
    out.month = uint8_t(m);
    out.day = uint8_t(d);
}

// The time of day that a tick count since midnight stands for.
void time_from_ticks(uint32_t tick, Clock::DateTime& out) {
    // Hundredths of a day (8,640,000) scaled by ticks per day, rounded down.
    const uint64_t hundredths = uint64_t(tick) * 8640000 / Clock::ticks_per_day;
    out.hour = uint8_t(hundredths / 360000);
    out.minute = uint8_t(hundredths / 6000 % 60);
    out.second = uint8_t(hundredths / 100 % 60);
    out.hundredths = uint8_t(hundredths % 100);
}

// The first tick at or after a time of day.
uint64_t tick_at_or_after(const Clock::DateTime& t) {
    const uint64_t hundredths = ((uint64_t(t.hour) * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths;
    // Rounds up, so a start between two ticks begins at the later tick, and time_from_ticks never
    // gives back a time before the start.
    return (hundredths * Clock::ticks_per_day + 8639999) / 8640000;
}

struct RealNow {
    std::tm local;
    long milliseconds;
};

// The time of day, less `behind`.
RealNow real_now(std::chrono::steady_clock::duration behind) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(behind).count();
    // Takes off the held time, borrowing a second when the nanoseconds drop below zero.
    ts.tv_sec -= time_t(ns / 1000000000);
    ts.tv_nsec -= long(ns % 1000000000);
    if (ts.tv_nsec < 0) {
        ts.tv_nsec += 1000000000;
        --ts.tv_sec;
    }
    RealNow now{};
    localtime_r(&ts.tv_sec, &now.local);
    now.milliseconds = ts.tv_nsec / 1000000;
    return now;
}

} // namespace

Clock::Clock(bool is_virtual, const std::optional<DateTime>& start)
    : virtual_(is_virtual), from_start_(is_virtual || start), made_(std::chrono::steady_clock::now()) {
    if (!from_start_) return;
    const DateTime& s = start ? *start : virtual_start;
    start_day_ = days_from_civil(s.year, s.month, s.day);
    start_fractions_ = tick_at_or_after(s) * fractions_per_tick;
}

uint64_t Clock::fractions_since_day_start() const {
    // virtual_ticks_ holds 64ths of a tick, as advance adds them.
    if (virtual_) return start_fractions_ + virtual_ticks_;
    return start_fractions_ + elapsed_ticks() * fractions_per_tick;
}

uint32_t Clock::ticks() const {
    // Past a day's count of fractions the ticks start again at 0, as at midnight.
    if (from_start_) return uint32_t(fractions_since_day_start() % fractions_per_day / fractions_per_tick);
    const RealNow now = real_now(behind());
    const uint64_t ms = ((uint64_t(now.local.tm_hour) * 60 + now.local.tm_min) * 60 +
                         uint64_t(now.local.tm_sec % 60)) * 1000 + uint64_t(now.milliseconds);
    return uint32_t(ms * ticks_per_day / 86400000);
}

void Clock::advance(uint32_t ticks) {
    // A real clock ignores advance, because its time comes from the clocks it reads.
    if (virtual_) virtual_ticks_ += uint64_t(ticks) * fractions_per_tick;
}

void Clock::advance_fraction(uint32_t sixty_fourths) {
    if (virtual_) virtual_ticks_ += sixty_fourths;
}

uint64_t Clock::elapsed_ticks() const {
    if (virtual_) return virtual_ticks_ / fractions_per_tick;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - made_ - behind()).count();
    return uint64_t(ms) * ticks_per_day / 86400000;
}

Clock::DateTime Clock::now() const {
    DateTime out{};
    if (from_start_) {
        const uint64_t fractions = fractions_since_day_start();
        // Whole days passed since the start move the date on: a start at 23:59:30 plus 30 seconds
        // reads as the next day.
        civil_from_days(start_day_ + int64_t(fractions / fractions_per_day), out);
        time_from_ticks(uint32_t(fractions % fractions_per_day / fractions_per_tick), out);
        return out;
    }
    const RealNow now = real_now(behind());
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

void Clock::hold() {
    // A second hold while already held keeps the first start.
    if (!held_since_) held_since_ = std::chrono::steady_clock::now();
}

void Clock::resume() {
    if (!held_since_) return;
    held_for_ += std::chrono::steady_clock::now() - *held_since_;
    held_since_.reset();
}

std::chrono::steady_clock::duration Clock::behind() const {
    // Includes a hold that is still going on.
    return held_for_ + (held_since_ ? std::chrono::steady_clock::now() - *held_since_ : std::chrono::steady_clock::duration{});
}

} // namespace machine
