// The x86 engine as the tests run it: a run that gets nowhere is given up after a count of the
// emulator's blocks of code, never after a time, so that a slow or busy machine gives finite
// work all the time it needs, and a run that would go on for ever still ends. The longest
// stretch of finite work without getting anywhere in the tests, a printout aborted behind the
// widest margin, runs about 62 million blocks: the limit is four times that.
#pragma once
#include <chrono>
#include <cstdint>

#include "machine/x86_engine.h"

namespace engine_test {

inline machine::X86Options x86_test_options() {
    machine::X86Options options;
    options.give_up_after = std::chrono::milliseconds::max();
    options.give_up_after_blocks = uint64_t(1) << 28;
    return options;
}

} // namespace engine_test
