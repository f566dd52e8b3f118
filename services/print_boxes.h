// The PRINTING and PRINT ERROR boxes that stand on the screen while bytes go to a printer:
// text blocks of three rows of 15 cells in double-line frames, each ended by an empty string.
// They are fixed texts of the reader: the builders write them into the reader's fixed-text
// block, and the printer routines draw them from there.
#pragma once
#include <stdint.h>

namespace services {

inline constexpr uint8_t printing_box[] = {
    0xC9, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xBB, 0,
    0xBA, ' ', ' ', 'P', 'R', 'I', 'N', 'T', 'I', 'N', 'G', ' ', ' ', ' ', 0xBA, 0,
    0xC8, ' ', 'E', 's', 'c', ' ', 't', 'o', ' ', 's', 't', 'o', 'p', ' ', 0xBC, 0,
    0,
};

inline constexpr uint8_t print_error_box[] = {
    0xC9, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xBB, 0,
    0xBA, ' ', 'P', 'R', 'I', 'N', 'T', ' ', 'E', 'R', 'R', 'O', 'R', ' ', 0xBA, 0,
    0xC8, ' ', 'R', 'e', 't', 'r', 'y', '/', 'A', 'b', 'o', 'r', 't', ' ', 0xBC, 0,
    0,
};

static_assert(sizeof(printing_box) == 49 && sizeof(print_error_box) == 49);

} // namespace services
