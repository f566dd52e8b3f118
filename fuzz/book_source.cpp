// Fuzz target book_source: mkbook's reading of a source and the image it builds, refused with
// the source's faults or built into a file that passes the book player's check and runs as
// book_file runs it (fuzz/source_build.h).
#include "fuzz/fuzz_target.h"
#include "fuzz/scripted_runs.h"
#include "fuzz/source_build.h"
#include "tools/book_build.h"
#include "tools/book_source.h"

namespace fuzz {

std::string check_input(std::span<const uint8_t> input) {
    return build_check_and_run(
        input, [](std::string_view source) { return tools::build_book_file(tools::parse_book_source(source)); },
        book_run());
}

} // namespace fuzz
