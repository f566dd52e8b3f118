// Writing program files of this system (machine/program_file.h says what they are): the header
// for an image and the whole file, with the minimum of extra memory that a reader needs.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "machine/program_file.h"

namespace formats {

// The readers keep a 4,000-byte screen-save buffer at program segment + 0x1000, so their
// memory block must reach this many paragraphs from the program segment.
constexpr uint16_t block_paragraphs_needed = 0x10FA;

// The minimum written by our builders: large enough that the block that DOS must grant also
// holds the screen-save buffer (0x10FA paragraphs from the program segment, 0x10 of which
// are the program segment prefix).
inline uint16_t program_minimum(uint32_t image_size) {
    return uint16_t(block_paragraphs_needed - 0x10 - machine::image_paragraphs(image_size));
}

// The header of a program file whose image has image_size bytes, with the given minimum.
machine::ProgramHeader make_program_header(uint32_t image_size, uint16_t min_extra);
std::array<uint8_t, machine::program_header_size> encode_header(const machine::ProgramHeader& header);
// Header and image as one file, with program_minimum. The image must not exceed
// machine::max_image_with_stack.
std::vector<uint8_t> make_program_file(std::span<const uint8_t> image);
// Header and image as one file, with the given minimum.
std::vector<uint8_t> make_program_file(std::span<const uint8_t> image, uint16_t min_extra);

} // namespace formats
