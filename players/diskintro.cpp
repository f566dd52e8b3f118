// The front end of `diskintro`: an introduction file, run by the disk introduction.
#include <cstdio>

#include "diskintro/intro.h"
#include "players/programs.h"

namespace players {
namespace {

// The Gregorian rule: 1996 is a leap year (divisible by 4, not by 100), and so is 2000 (divisible
// by 400).
bool leap_year(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// "YYYY-MM-DD HH:MM:SS", a date that DOS can hold (1980-2099).
machine::Clock::DateTime parse_clock(const std::string& value) {
    // Only the exact 19-character form passes. The size and the fixed separator positions stop the
    // field widths from shrinking (for example "1995-6-01 09:00:00" has 18 characters). The
    // trailing %c makes sscanf return 7, not 6, when anything follows the seconds.
    unsigned year, month, day, hour, minute, second;
    char end;
    const bool read = value.size() == 19 &&
                      std::sscanf(value.c_str(), "%4u-%2u-%2u %2u:%2u:%2u%c", &year, &month, &day, &hour, &minute,
                                  &second, &end) == 6 &&
                      value[4] == '-' && value[7] == '-' && value[10] == ' ' && value[13] == ':' && value[16] == ':';
    if (!read) throw UsageError("--clock takes \"YYYY-MM-DD HH:MM:SS\", not '" + value + "'");
    static constexpr unsigned month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The year is checked before the day, so the leap rule only ever sees years from 1980 to 2099.
    if (year < 1980 || year > 2099)
        throw UsageError("--clock " + value + ": DOS keeps the years 1980 to 2099");
    // The bool adds 1 only for February of a leap year: 1996-02-29 gives 28+1=29 and passes, while
    // 1995-02-29 gives 28 and is refused.
    if (month < 1 || month > 12 || day < 1 || day > month_days[month - 1] + (month == 2 && leap_year(year)))
        throw UsageError("--clock " + value + ": no such date");
    // Seconds stop at 59, so a leap second such as 23:59:60 is refused.
    if (hour > 23 || minute > 59 || second > 59) throw UsageError("--clock " + value + ": no such time of day");
    return {uint16_t(year), uint8_t(month), uint8_t(day), 0, uint8_t(hour), uint8_t(minute), uint8_t(second), 0};
}

// Each entry holds the option, its value placeholder for the help text, that text, and the setter
// that applies it to the options. --mouse sets two flags at once: the simulated driver answers,
// and the terminal's mouse is read.
const ExtraOption intro_options[] = {
    {"--mouse", "",
     "a mouse driver answers: the program takes clicks and pointer moves (at the terminal, "
     "the terminal's mouse, where it reports one). Without it no driver answers, as on a PC "
     "without a mouse",
     [](PlayerOptions& o, const std::string&) {
         o.machine.mouse_present = true;
         o.console.mouse = true;
     }},
    {"--clock", "\"YYYY-MM-DD HH:MM:SS\"",
     "the date and time that the PC's clock starts from (years 1980-2099); it runs on from "
     "there. Without it the clock shows the time of day at the terminal, and Thursday 1 June "
     "1995, 09:00:00 with --keys",
     [](PlayerOptions& o, const std::string& value) { o.machine.clock_start = parse_clock(value); }},
};

} // namespace

// This is a function-local static, built on the first call and shared by every later caller. It
// takes every common option except the port destinations, and no ARGUMENT after FILE.
const Program& diskintro_program() {
    static const Program diskintro{
        .name = "diskintro",
        .kind = &intro_file,
        .bundled_file = BUNDLED_INTRO,
        .native_entry = diskintro::start_up,
        .about = "Runs an introduction file on a simulated PC: its script's screens shown in this "
                 "terminal and answered with the keyboard (and with --mouse the mouse) as on a PC, "
                 "or driven by the keys of --keys. Without FILE the bundled sample introduction "
                 "runs. The program ignores its command line: no ARGUMENT follows FILE.",
        .exit_code = "the program's exit code, as a DOS batch file gets it: the scan code of the key "
                     "that ended the script's last wait (28 for a click; 77, 75, 72, 80 for the pointer "
                     "pushed right, left, up, down; a wait of kind B gives the character instead), 0 "
                     "after a time-out or before any wait has ended. A code can equal a status below: "
                     "the player's own come with a message on standard error, but for 124 (README.md)",
        .options = common::all & ~common::ports,
        .extra_options = intro_options,
        .takes_arguments = false,
        .takes_mouse_steps = true,
        .keep_last_screen = true,
    };
    return diskintro;
}

} // namespace players
