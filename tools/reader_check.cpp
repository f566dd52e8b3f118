/*
 * Checks that the book and roll file checks share; each gives back an empty string when the image
 * passes, else a message naming the field.
 */
#include "tools/reader_check.h"

namespace tools {

std::string text_fields_fault(const ImageView& image, std::initializer_list<SettingsField> texts,
                              const SettingsField& block) {
    for (const SettingsField& f : texts)
        if (!image.string_length(f.offset, f.offset + f.width)) return std::string(f.name) + " has no NUL inside its field";
    const uint32_t block_end = block.offset + block.width;
    uint32_t at = block.offset;
    do {
        const auto length = image.string_length(at, block_end);
        // A row must leave at least one byte behind its NUL for the next row or the end mark: in a
        // 10-byte block at 0x200, a 9-byte row with its NUL on 0x209 is refused, and an 8-byte one
        // is not.
        if (!length || at + *length + 1 >= block_end) return std::string(block.name) + " does not end inside its field";
        at += *length + 1;
    } while (image.byte(at) != 0);
    return {};
}

std::string bounds_fault(const ImageView& image, std::initializer_list<FieldBounds> bounds) {
    for (const FieldBounds& b : bounds) {
        const uint16_t v = image.get(b.field);
        // Both bounds are inclusive.
        if (v < b.low || v > b.high)
            return std::string(b.field.name) + " " + std::to_string(v) + " is outside " + std::to_string(b.low) + " to " +
                   std::to_string(b.high) + ", " + b.what;
    }
    return {};
}

std::string screen_shift_fault(const ImageView& image, const SettingsField& screen_shift) {
    const uint16_t shift = image.get(screen_shift);
    if (shift != 0 && shift != 8) return std::string(screen_shift.name) + " " + std::to_string(shift) + " is neither 0 nor 8";
    return {};
}

std::string field_value(const ImageView& image, const SettingsField& field) {
    return std::string(field.name) + " " + std::to_string(image.get(field));
}

} // namespace tools
