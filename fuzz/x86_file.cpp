// Fuzz target x86_file: a book, roll or introduction file whose code may be changed, checked by
// its player and run there with the player's short key script on the x86 engine, in a child
// process as the player runs it. Its seeds are the sample files and files with changed code.
// The fuzzer sees the coverage of the parent only, so it changes its inputs blindly: this
// target is a stream of changed files rather than a search.
#include "fuzz/fuzz_target.h"
#include "fuzz/scripted_runs.h"

namespace fuzz {

std::string check_input(std::span<const uint8_t> input) {
    for (const ScriptedRun& run : {book_run(), roll_run(), intro_run()})
        if (run.program.kind->check(input).empty()) return check_and_run_x86(run, input);
    return {};
}

} // namespace fuzz
