// A fuzz target: what our code must do with one input of untrusted bytes. Each target's source
// (fuzz/<target>.cpp) defines check_input; fuzz/CMakeLists.txt builds it into the target's
// libFuzzer program (clang's sanitizer tree) and into its replay test (every tree), which runs
// the target's seeds and every input that ever failed it.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

// Empty when our code handled `input` as it must (refused it with a message, or took it and
// did what it should); else what went wrong. A crash, a sanitizer's report or a hang inside is
// a failure too, found by the program that calls it.
std::string check_input(std::span<const uint8_t> input);

} // namespace fuzz
