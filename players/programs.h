// The player programs, each described by its front end for the player core (players/player.h).
#pragma once
#include "players/player.h"

namespace players {

const Program& book_program(); // book [OPTIONS] [FILE] [ARGUMENT...]
const Program& roll_program(); // roll [OPTIONS] [FILE] [ARGUMENT...]
const Program& diskintro_program(); // diskintro [OPTIONS] [FILE]

} // namespace players
