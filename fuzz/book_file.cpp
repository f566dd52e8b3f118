// Fuzz target book_file: the book player's check of a book file and, when the check accepts it,
// a run of it with a short key script.
#include "fuzz/fuzz_target.h"
#include "fuzz/scripted_runs.h"

namespace fuzz {

std::string check_input(std::span<const uint8_t> input) { return check_and_run(book_run(), input); }

} // namespace fuzz
