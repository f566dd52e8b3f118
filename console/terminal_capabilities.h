// The terminal's own strings, from its terminfo description.
#pragma once
#include <string>

namespace console {

// A capability of the terminal that ncurses has open, without its padding ("$<5>"), or "" when
// the terminal has none.
std::string capability(const char* name);

// What leaves the modes that a Terminal sets (the mouse modes too when `mouse`): of the
// terminal that ncurses has open, or else of the one that TERM names; "" when TERM names none.
std::string leave_sequence(bool mouse);

} // namespace console
