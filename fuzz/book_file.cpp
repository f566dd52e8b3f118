// Fuzz target book_file: the book player's check of a book file and, when the check accepts it,
// a run of it with a short key script.
#include "fuzz/book_keys.h"
#include "fuzz/file_run.h"
#include "fuzz/fuzz_target.h"
#include "players/programs.h"

namespace fuzz {

std::string check_input(std::span<const uint8_t> input) {
    return check_and_run(players::book_program(), input, book_keys);
}

} // namespace fuzz
