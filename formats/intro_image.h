// The image of an introduction file: the entry jump, a one-line banner ended by 1Ah, the
// program's state with the values it starts with (diskintro/intro_state.h), the introduction
// program built for real mode, a 6-byte marker and the compiled script. The statement buffer
// and the stack lie behind the image, in the memory that the program keeps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/program_code.h"

namespace formats {

// The marker in front of the script; nothing reads it but the file check.
inline constexpr std::string_view intro_script_marker = "SCRIPT";
// The banner when none is given; at most 38 bytes of text fit before its 1Ah.
inline constexpr std::string_view default_intro_banner = "Disk introduction: run it on DOS.";

// The most bytes an introduction's image may have, by the rules that the file check applies.
size_t largest_intro_image();
// The most bytes a compiled script may have: the largest image less the program and the marker
// in front of the script.
size_t intro_script_room(std::span<const uint8_t> program_code = intro_program_code());
// "in an image of at most N bytes, which leaves ...": why the room is what it is, for messages.
std::string intro_image_limit_text();

// The image for a compiled script: its NUL-terminated statements as the program runs them (the
// writer does not check them: check_intro_script does). Throws std::length_error when the banner
// is longer than 38 bytes or holds a byte below 20h, or when the script is so long that the
// statement buffer and the stack no longer fit the segment behind the image.
std::vector<uint8_t> build_intro_image(std::span<const uint8_t> script,
                                       std::string_view banner = default_intro_banner,
                                       std::span<const uint8_t> program_code = intro_program_code());

// The whole program file: the header (its minimum makes the image and the minimum 64 KB
// together) and the image.
std::vector<uint8_t> build_intro_file(std::span<const uint8_t> script,
                                      std::string_view banner = default_intro_banner,
                                      std::span<const uint8_t> program_code = intro_program_code());

} // namespace formats
