#include "console/terminal_capabilities.h"

#include <cstring>
#include <unistd.h>

#include <curses.h>
#include <term.h> // after curses.h; its names (lines, columns, ...) stay in this file

namespace console {
namespace {

std::string leave_modes(bool mouse) {
    std::string sequence;
    if (mouse) sequence += "\x1b[?1003l\x1b[?1006l\x1b[?1000l"; // every mouse mode we or ncurses set
    return sequence + capability("sgr0") + capability("cnorm") + capability("rmkx") + capability("rmcup");
}

} // namespace

std::string capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    std::string out;
    for (const char* p = value; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close) {
                p = close;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

std::string leave_sequence(bool mouse) {
    if (cur_term != nullptr) return leave_modes(mouse);
    // The description loaded for the moment only, and nothing written to the terminal.
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return {};
    const std::string sequence = leave_modes(mouse);
    del_curterm(cur_term);
    cur_term = nullptr;
    return sequence;
}

} // namespace console
