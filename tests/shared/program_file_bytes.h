// The bytes of a program file in a test: where a load offset lies in the file, a settings field
// changed there, and the bytes that a field is expected to hold.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "machine/program_file.h"
#include "services/settings_field.h"

namespace test {

// The file offset of a load offset: the image stands behind the header, from 0x0100 on.
inline size_t file_offset(uint32_t load_offset) {
    return load_offset - machine::load_offset + machine::program_header_size;
}

// Sets an 8-bit or 16-bit settings field in a program file; of a wider field, its first word.
inline void patch(std::vector<uint8_t>& file, const SettingsField& field, uint16_t value) {
    const size_t at = file_offset(field.offset);
    file.at(at) = uint8_t(value);
    if (field.width != 1) file.at(at + 1) = uint8_t(value >> 8);
}

// A 16-bit value as a field holds it, low byte first.
inline std::vector<uint8_t> word(uint16_t value) { return {uint8_t(value), uint8_t(value >> 8)}; }

// A text field: the text, then NULs up to the field's width.
inline std::vector<uint8_t> padded(std::string_view text, size_t width) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.resize(width, 0);
    return bytes;
}

} // namespace test
