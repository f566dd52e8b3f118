// Fuzz target roll_file: the roll player's check of a roll file and, when the check accepts it,
// a run of it with a short key script.
#include "fuzz/fuzz_target.h"
#include "fuzz/scripted_runs.h"

namespace fuzz {

std::string check_input(std::span<const uint8_t> input) { return check_and_run(roll_run(), input); }

} // namespace fuzz
