// Reading and writing the book's settings fields through their descriptors (book_settings.h):
// a field of width 1 is an 8-bit value, every other one read here a 16-bit value. Always
// inlined, so that each access is one load or store of a fixed near address.
#pragma once
#include <stdint.h>

#include "book/book_settings.h"
#include "pc/pc.h"

namespace book {

[[gnu::always_inline]] inline uint16_t get(const SettingsField& f) {
    return f.width == 1 ? pc::near_read8(f.offset) : pc::near_read16(f.offset);
}

[[gnu::always_inline]] inline void set(const SettingsField& f, uint16_t value) {
    if (f.width == 1)
        pc::near_write8(f.offset, uint8_t(value));
    else
        pc::near_write16(f.offset, value);
}

inline bool flag_set(uint8_t display_flag) { return (get(field::display_flags) & display_flag) != 0; }

// A fixed screen position of the reader's own, moved by screen_shift like the whole layout.
inline uint16_t shifted(uint16_t position) { return uint16_t(position + get(field::screen_shift)); }

} // namespace book
