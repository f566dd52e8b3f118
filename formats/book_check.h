// Checks a book file before anyone runs it: the program file header, then everything the
// book reader relies on in its settings block and its document.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace formats {

// An empty string when the file is a book file the reader can run, else what is wrong with it.
std::string check_book_file(std::span<const uint8_t> file);

} // namespace formats
