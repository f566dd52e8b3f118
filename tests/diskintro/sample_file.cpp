/*
 * Reads the sample introduction and cuts out its compiled script at the offset that its
 * script-start field gives.
 */
#include "tests/diskintro/sample_file.h"

#include "diskintro/intro_state.h"
#include "tests/shared/read_file.h"

namespace intro_test {

Bytes sample_file() { return test::read_file(SAMPLE_INTRO); }

Bytes sample_script() {
    const Bytes file = sample_file();
    const size_t start_field = diskintro::field::script_start.offset - 0x100 + 0x40;
    if (file.size() < start_field + 2) return {};
    // A little-endian address in the loaded image, moved to a file offset: image offsets start at
    // 0x100 and file bytes at 0x40.
    const size_t start = size_t(file[start_field] | file[start_field + 1] << 8) - 0x100 + 0x40;
    return Bytes(file.begin() + long(std::min(start, file.size())), file.end());
}

} // namespace intro_test
