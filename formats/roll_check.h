// Checks a roll file before anyone runs it: the program file header, then everything the roll
// reader relies on in its settings block, its print state and its document.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace formats {

// An empty string when the file is a roll file the reader can run, else what is wrong with it
// (a book file is named as such).
std::string check_roll_file(std::span<const uint8_t> file);

} // namespace formats
