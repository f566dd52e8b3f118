// The front end of `roll`: a roll file, run by the roll reader.
#include "players/programs.h"
#include "roll/reader.h"

namespace players {

const Program& roll_program() {
    static const Program roll{
        .name = "roll",
        .kind = &roll_file,
        .bundled_file = BUNDLED_ROLL,
        .native_entry = roll::start_roll,
        .about = "Runs a roll file on a simulated PC: shown in this terminal and read with the "
                 "keyboard as on a PC (Esc ends it), or driven by the keys of --keys. Without FILE "
                 "the bundled sample roll runs. The ARGUMENTs, joined by single blanks, are the DOS "
                 "command tail: a number N shows line N at the top of the window.",
        .exit_code = "the roll's own exit code when it ends (0 after Esc)",
    };
    return roll;
}

} // namespace players
