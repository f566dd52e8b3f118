// Where the roll's print dialog stands, from dialog_anchor (row R, column K): the black area
// covers rows R-4 to R+1, columns K-12 to K+13, the box rows R-3 to R, columns K-10 to K+11
// (services/print_dialog.h draws both), and the two values end on column K+9.
#pragma once
#include <stdint.h>

namespace roll::dialog {

// The box's middle rows: with its borders, the four rows of print_dialog_texts.
inline constexpr uint8_t middle_rows = 1;

// The values' byte offsets before dialog_anchor; the port name is port_name_width cells wide
// (roll_texts.h), and the margin is written leftwards from its last digit.
inline constexpr uint16_t port_offset = 308;   // row R-2, columns K+6 to K+9
inline constexpr uint16_t margin_offset = 142; // row R-1, last digit in column K+9

} // namespace roll::dialog
