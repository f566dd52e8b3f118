// Fuzz target book_source: mkbook's reading of a source and the image it builds. A source is
// refused with its faults (SourceError, each fault with a reason and a line of the source), or
// built into a file that passes the book player's check and runs as book_file runs it. Any
// other exception would reach the person as a message that names no fault of the source.
#include <exception>

#include "fuzz/book_keys.h"
#include "fuzz/file_run.h"
#include "fuzz/fuzz_target.h"
#include "players/programs.h"
#include "tools/book_check.h"
#include "tools/book_image.h"
#include "tools/book_source.h"

namespace fuzz {
namespace {

std::string refusal_fault(const tools::SourceError& e, size_t lines) {
    if (e.faults.empty() || e.faults.size() > tools::max_source_faults)
        return "a refusal with " + std::to_string(e.faults.size()) + " faults";
    for (const tools::SourceFault& fault : e.faults) {
        if (fault.reason.empty()) return "a fault without a reason on line " + std::to_string(fault.line);
        if (fault.line < 0 || size_t(fault.line) > lines)
            return "a fault on line " + std::to_string(fault.line) + " of a source of " + std::to_string(lines) +
                   " lines: " + fault.reason;
    }
    return {};
}

} // namespace

std::string check_input(std::span<const uint8_t> input) {
    const std::string_view source(reinterpret_cast<const char*>(input.data()), input.size());
    std::vector<uint8_t> file;
    try {
        file = tools::build_book_file(tools::parse_book_source(source));
    } catch (const tools::SourceError& e) {
        return refusal_fault(e, tools::source_lines(source).size());
    } catch (const std::exception& e) {
        return std::string("the source was refused without a fault of its own: ") + e.what();
    }
    if (const std::string fault = tools::check_book_file(file); !fault.empty())
        return "the built file fails its own check: " + fault;
    return check_and_run(players::book_program(), file, book_keys);
}

} // namespace fuzz
