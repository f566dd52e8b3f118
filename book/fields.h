// Reading and writing the book's settings fields through their descriptors (book_settings.h),
// with the readers' shared accessors (services/fields.h).
#pragma once
#include <stdint.h>

#include "book/book_settings.h"
#include "services/fields.h"

namespace book {

using services::get;
using services::set;

inline bool flag_set(uint8_t display_flag) { return (get(field::display_flags) & display_flag) != 0; }

// A fixed screen position of the reader's own, moved by screen_shift like the whole layout.
inline uint16_t shifted(uint16_t position) { return uint16_t(position + get(field::screen_shift)); }

} // namespace book
