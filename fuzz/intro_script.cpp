// Fuzz target intro_script: mkintro's reading of a script's source, the file it builds and the
// check of the script, refused with the source's faults or built into a file that passes the
// diskintro player's check and runs as intro_file runs it (fuzz/source_build.h).
#include "formats/intro_image.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/scripted_runs.h"
#include "fuzz/source_build.h"
#include "tools/intro_source.h"

namespace fuzz {

std::string check_input(std::span<const uint8_t> input) {
    return build_check_and_run(
        input, [](std::string_view source) { return formats::build_intro_file(tools::parse_intro_script(source)); },
        intro_run());
}

} // namespace fuzz
