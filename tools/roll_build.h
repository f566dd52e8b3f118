// A roll file from its parsed source: the file that formats/roll_image.h writes, with what the
// writer refuses named by the source line that stands there.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "formats/program_code.h"
#include "tools/roll_source.h"

namespace tools {

// The program file of a roll: header and image, the image built from `reader_code` (the bytes
// from the end of the settings block on), the print block and the document. Throws
// SourceError, naming the line, for a document line the reader cannot show (a NUL in it, a
// '#' or 0xE0 with no byte behind it, more than 77 cells) and for the first line that passes
// the limit when the image would leave the stack too little room; std::length_error for a
// title longer than its field allows.
std::vector<uint8_t> build_roll_file(const RollDescription& roll,
                                     std::span<const uint8_t> reader_code = formats::roll_reader_code());

} // namespace tools
