// The image of a book file: the entry jump, BookSettings with every field filled, the
// reader's code with its fixed texts at its end, and BookData behind them.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "tools/book_source.h"

namespace tools {

// The reader's fixed-text block (book/book_texts.h gives its layout), which ends where the
// document begins.
std::vector<uint8_t> reader_fixed_texts();

// The code region of a book file until the real-mode reader is built into it: zeros, sized so
// that the document starts at 0x0F3B as in every shipped book.
std::vector<uint8_t> placeholder_reader_code();

// The image for a book, with `reader_code` (the bytes from the end of the settings block,
// 0x03EF, up) followed by the fixed-text block; the document starts right behind that block.
// Throws SourceError (naming the first source line that does not fit) when the image would
// leave the stack too little room.
std::vector<uint8_t> build_book_image(const BookDescription& book,
                                      std::span<const uint8_t> reader_code);

// The whole program file: header and image.
std::vector<uint8_t> build_book_file(const BookDescription& book,
                                     std::span<const uint8_t> reader_code);

} // namespace tools
