// A book file from its parsed source: the image that formats/book_image.h writes, with what the
// writer refuses named by the source line that stands there.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "formats/program_code.h"
#include "tools/book_source.h"

namespace tools {

// The image for a book: `reader_code` (the bytes from the end of the settings block, 0x03EF,
// on), zeros up to the fixed-text block, and the document at document_start. Throws
// SourceError (naming the first source line that does not fit) when the image would leave the
// stack too little room.
std::vector<uint8_t> build_book_image(const BookDescription& book,
                                      std::span<const uint8_t> reader_code = formats::book_reader_code());

// The whole program file: header and image.
std::vector<uint8_t> build_book_file(const BookDescription& book,
                                     std::span<const uint8_t> reader_code = formats::book_reader_code());

} // namespace tools
