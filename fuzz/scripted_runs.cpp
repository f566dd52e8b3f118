#include "fuzz/scripted_runs.h"

#include "players/programs.h"

namespace fuzz {

ScriptedRun book_run() {
    return {players::book_program(), "Down PgDn End Right PgDn Left Up PgUp Home P Enter Enter Down End Up PgDn PgUp "
                                     "Home Enter P C P KP+ KP- F Enter R A Esc Y"};
}

ScriptedRun roll_run() {
    return {players::roll_program(), "Down PgDn Down End Up PgUp Home PgDn P Enter P P KP+ KP+ KP- Enter R A "
                                     "Esc N End Esc Y"};
}

// The sample's two waits take the first steps: the question on the notice, the click on the
// catalogue.
ScriptedRun intro_run() {
    return {players::diskintro_program(),
            "Ctrl-C N Wait:1 Click Space Enter Wait:300 Esc Mouse:600,100 Mouse:0,100 Mouse:319,10 Mouse:319,190 "
            "Wait:300 Ctrl-C x Y",
            {.mouse_present = true, .clock_start = machine::Clock::DateTime{1999, 12, 31, 0, 23, 59, 30, 0}}};
}

} // namespace fuzz
