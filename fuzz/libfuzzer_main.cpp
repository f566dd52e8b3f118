// The libFuzzer entry of a fuzz target: an input that the target's check finds mishandled ends
// the program as a crash would, so that libFuzzer keeps it.
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string fault = fuzz::check_input({data, size});
    if (!fault.empty()) {
        std::fprintf(stderr, "fuzz target: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
