// Where the book's print dialog stands, from dialog_anchor (row R, column K): the black area
// covers rows R-4 to R+3, columns K-12 to K+13, the box rows R-3 to R+2, columns K-10 to K+11
// (services/print_dialog.h draws both), and the four values end on column K+9.
#pragma once
#include <stdint.h>

namespace book::dialog {

// The box's middle rows: with its borders, the six rows of print_dialog_texts.
inline constexpr uint8_t middle_rows = 3;

// The values' byte offsets from dialog_anchor; the option names are as wide as book_texts.h
// gives them, and the margin is written leftwards from its last digit.
inline constexpr uint16_t scope_offset = 308;    // before: row R-2, columns K+6 to K+9
inline constexpr uint16_t port_offset = 148;     // before: row R-1, columns K+6 to K+9
inline constexpr uint16_t form_feed_offset = 14; // after: row R, columns K+7 to K+9
inline constexpr uint16_t margin_offset = 178;   // after: row R+1, last digit in column K+9

} // namespace book::dialog
