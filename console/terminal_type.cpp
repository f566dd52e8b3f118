/*
 * Checks whether the terminal type that TERM names can draw the page, by loading its terminfo
 * description into ncurses for a moment, looking for a cursor-placing capability and freeing the
 * description, and returns why not, or "" when it can.
 */
#include "console/terminal_type.h"

#include <cstdlib>
#include <unistd.h>

// term.h names terminal capabilities as macros ("columns", "lines"): it stays in this file.
#include <curses.h>
#include <term.h>

namespace console {

std::string terminal_type_fault() {
    const char* term = std::getenv("TERM");
    const std::string type = term ? term : "";
    if (type.empty()) return "TERM is not set, so the type of the terminal is unknown";
    int error = 0;
    // An error of 1 from setupterm marks a hardcopy terminal; any other failure means no entry was
    // found.
    if (setupterm(type.c_str(), STDOUT_FILENO, &error) != OK)
        return error == 1 ? "the terminal type '" + type + "' (TERM) is a hardcopy terminal"
                          : "the terminal type '" + type + "' (TERM) is unknown: this system has "
                            "no terminfo entry for it";
    const char* place_cursor = tigetstr("cup");
    // tigetstr gives null when the capability is absent and -1 when it is not a string capability;
    // an empty string cannot place the cursor either.
    const bool can_place = place_cursor != nullptr && place_cursor != reinterpret_cast<const char*>(-1) &&
                           *place_cursor != '\0';
    del_curterm(cur_term);
    if (!can_place) return "the terminal type '" + type + "' (TERM) cannot place the cursor";
    return {};
}

} // namespace console
