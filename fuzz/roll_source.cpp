// Fuzz target roll_source: mkroll's reading of a source and the image it builds, refused with
// the source's faults or built into a file that passes the roll player's check and runs as
// roll_file runs it (fuzz/source_build.h).
#include "fuzz/fuzz_target.h"
#include "fuzz/scripted_runs.h"
#include "fuzz/source_build.h"
#include "tools/roll_build.h"
#include "tools/roll_source.h"

namespace fuzz {

std::string check_input(std::span<const uint8_t> input) {
    return build_check_and_run(
        input, [](std::string_view source) { return tools::build_roll_file(tools::parse_roll_source(source)); },
        roll_run());
}

} // namespace fuzz
