// The programs' code as the build compiles it for real mode: each image's bytes behind its
// entry jump and settings block, which every file of its kind carries. The build generates
// their definitions from the images that book/, roll/ and diskintro/ define (the library
// program_code); the players have no need of them.
#pragma once
#include <cstdint>
#include <span>

namespace formats {

// The book reader (book::start_book with the reader services and pc/dos), from 0x03EF on.
std::span<const uint8_t> book_reader_code();

// The roll reader (roll::start_roll with the reader services and pc/dos), from 0x0284 on.
std::span<const uint8_t> roll_reader_code();

// The introduction program (diskintro::start_up with pc/dos), from the end of its state block,
// 0x01E5, on.
std::span<const uint8_t> intro_program_code();

} // namespace formats
