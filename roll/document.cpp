#include "pc/pc.h"
#include "roll/reader.h"

namespace roll {

// No line index is kept: every call walks from line 0, to the n-th NUL.
uint16_t find_line(uint16_t n) {
    uint16_t p = get(field::document_start);
    for (; n != 0; n = uint16_t(n - 1))
        while (pc::near_read8(p++) != 0) {
        }
    return p;
}

} // namespace roll
