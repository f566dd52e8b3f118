// Reading and writing a reader's settings fields through their descriptors
// (services/settings_field.h): a field of width 1 is an 8-bit value, every other one read here
// a 16-bit value. Always inlined, so that each access is one load or store of a fixed near
// address.
#pragma once
#include <stdint.h>

#include "pc/pc.h"
#include "services/settings_field.h"

namespace services {

[[gnu::always_inline]] inline uint16_t get(const SettingsField& f) {
    return f.width == 1 ? pc::near_read8(f.offset) : pc::near_read16(f.offset);
}

[[gnu::always_inline]] inline void set(const SettingsField& f, uint16_t value) {
    if (f.width == 1)
        pc::near_write8(f.offset, uint8_t(value));
    else
        pc::near_write16(f.offset, value);
}

// A fixed screen position of the reader's own, moved by screen_shift like the whole layout.
template <class L> uint16_t shifted(uint16_t position) {
    return uint16_t(position + pc::near_read16(L::screen_shift()));
}

} // namespace services
