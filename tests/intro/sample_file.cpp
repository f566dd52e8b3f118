/*
 * Loads the sample introduction file whole and cuts its script out, starting where the image's
 * little-endian start field points.
 */
#include "tests/intro/sample_file.h"

#include <fstream>
#include <iterator>

#include "diskintro/intro_state.h"

namespace intro_test {

Bytes sample_file() {
    std::ifstream in(SAMPLE_INTRO, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes sample_script() {
    const Bytes file = sample_file();
    const size_t start_field = diskintro::field::script_start.offset - 0x100 + 0x40;
    if (file.size() < start_field + 2) return {};
    // Image offsets count from 100h but sit 40h bytes further into the file; a start past the end
    // yields an empty script.
    const size_t start = size_t(file[start_field] | file[start_field + 1] << 8) - 0x100 + 0x40;
    return Bytes(file.begin() + long(std::min(start, file.size())), file.end());
}

} // namespace intro_test
