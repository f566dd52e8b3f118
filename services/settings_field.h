// A field of a reader's settings block: its load offset in the program segment and its width in
// bytes. The readers, the builders and the tests all name fields through these descriptors.
#pragma once
#include <stdint.h>

struct SettingsField {
    uint16_t offset;
    uint16_t width; // 1 and 2: an 8-bit or 16-bit value; more: a run of bytes
    const char* name;
};
