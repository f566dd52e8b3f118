// A field of a reader's settings block: its load offset in the program segment and its width in
// bytes. The readers, the builders and the tests all name fields through these descriptors.
#pragma once
#include <stddef.h>
#include <stdint.h>

struct SettingsField {
    uint16_t offset;
    uint16_t width; // 1 and 2: an 8-bit or 16-bit value; more: a run of bytes
    const char* name;
};

// True when `fields`, in order, cover the bytes from `start` up to `end` (one past the last)
// without gap or overlap: the check of each settings table, at compile time.
template <size_t N>
constexpr bool fields_cover(const SettingsField (&fields)[N], uint16_t start, uint16_t end) {
    uint16_t at = start;
    for (const SettingsField& f : fields) {
        if (f.offset != at) return false;
        at = uint16_t(at + f.width);
    }
    return at == end;
}
