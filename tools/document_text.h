// Text of the publications as the builders write it: UTF-8 source text turned into CP437
// bytes, and blank runs written the way every document writes them. How the readers count the
// cells of a text is the formats' (formats/text_cells.h).
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "formats/text_cells.h"

namespace tools {

// Source text the builders refuse; what() says why.
class TextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// UTF-8 text as CP437 bytes. TAB stays 0x09 when allowed; other control characters, characters
// without a CP437 form and those whose byte is 0xE0-0xE8 (blank runs in a document) are
// refused.
std::string utf8_to_cp437(std::string_view utf8, bool allow_tab);

// UTF-8 text as the bytes whose characters the PC's screen shows: every byte 01h-FFh written as
// its character in code page 437, the bytes 01h-1Fh and 7Fh as their graphic forms (U+263A for
// 01h, U+2302 for 7Fh). A character that is no byte's form (control characters among them) is
// refused.
std::string utf8_to_screen_bytes(std::string_view utf8);

// One source line as a document line (without its NUL): CP437, trailing blanks dropped, blank
// runs written as 1-2 plain blanks, 0xE0 + n for 3-7, and 0xE0 then 0x30 + n for 8 or more;
// the byte after a '#' is left as written. Refuses a '#' as the last byte and a line wider
// than max_line_cells.
std::string encode_document_line(std::string_view utf8);

} // namespace tools
