// Whether the page can be drawn on the terminal that TERM names, told before the terminal is
// touched.
#pragma once
#include <string>

namespace console {

// Empty when the terminal type is known and can place the cursor; else why the page cannot be
// drawn on it: TERM is unset, names a type without a terminfo entry or a hardcopy terminal, or
// one that cannot place its cursor (TERM=dumb), which would show a blank screen.
std::string terminal_type_fault();

} // namespace console
