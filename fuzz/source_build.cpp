/*
 * Runs a builder on the input taken as text and judges the outcome. A SourceError must carry sound
 * faults, and any other exception is a failure. A built file must pass its player's check and then
 * run without a fault.
 */
#include "fuzz/source_build.h"

#include <exception>

#include "tools/source_reading.h"

namespace fuzz {
namespace {

std::string refusal_fault(const tools::SourceError& e, size_t lines) {
    // A refusal must name at least one fault and no more than max_source_faults.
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

std::string build_check_and_run(std::span<const uint8_t> input, BuildFile build, const ScriptedRun& run) {
    const std::string_view source(reinterpret_cast<const char*>(input.data()), input.size());
    std::vector<uint8_t> file;
    try {
        file = build(source);
    } catch (const tools::SourceError& e) {
        return refusal_fault(e, tools::source_lines(source).size());
    } catch (const std::exception& e) {
        return std::string("the source was refused without a fault of its own: ") + e.what();
    }
    // The check is made here because check_and_run gives back empty for a file that its check
    // refuses, which would hide a bad build.
    if (const std::string fault = run.program.kind->check(file); !fault.empty())
        return "the built file fails its own check: " + fault;
    return check_and_run(run, file);
}

} // namespace fuzz
