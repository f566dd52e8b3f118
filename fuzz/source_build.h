// What a builder's target does with its input: the builder reads it as a source and builds the
// program file. A source is refused with its faults (SourceError, each fault with a reason and a
// line of the source), or built into a file that passes the check of its player and runs as
// the player's file target runs it. Any other exception would reach the person as a message
// that names no fault of the source.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/file_run.h"

namespace fuzz {

// A builder's reading of a source and its build of the file; throws what the builder throws.
using BuildFile = std::vector<uint8_t> (*)(std::string_view source);

// Empty when the source was refused as it must be, or built into a file that passes the
// check of `run`'s program and runs without a fault; else what went wrong.
std::string build_check_and_run(std::span<const uint8_t> input, BuildFile build, const ScriptedRun& run);

} // namespace fuzz
