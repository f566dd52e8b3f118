// Fuzz target intro_file: the diskintro player's check of an introduction file and, when the
// check accepts it, a run of it with a short key script, a mouse and a clock near midnight.
#include "fuzz/fuzz_target.h"
#include "fuzz/scripted_runs.h"

namespace fuzz {

std::string check_input(std::span<const uint8_t> input) { return check_and_run(intro_run(), input); }

} // namespace fuzz
