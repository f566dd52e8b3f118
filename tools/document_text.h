// Text of the publications as the builders write it: UTF-8 source text turned into CP437
// bytes, blank runs written the way every document writes them, and screen cells counted the
// way the readers' writers count them.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tools {

// Source text the builders refuse; what() says why.
class TextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A document line takes at most this many cells: a window row holds one more.
constexpr unsigned max_line_cells = 77;

// How a text's bytes take screen cells.
enum class Markup {
    marked_text,   // the settings block's texts: '#' codes only
    document_line, // document lines: '#' codes, '~' colour codes and blank runs
};

// The cells that one line or text (without its NUL) takes on the screen.
unsigned count_cells(std::string_view bytes, Markup markup);

// The code byte that ends a line or text (without its NUL) without the byte it takes behind it:
// a '#', or in a document line also 0xE0 (a counted blank run); 0 when there is none. The
// byte behind a code is never a code itself ("##" is a '#' character).
uint8_t unfinished_code(std::string_view bytes, Markup markup);

// What makes a document line (without its NUL) unfit for the readers: a '#' or 0xE0 with no
// byte after it, or more than max_line_cells cells. Empty when it is fit.
std::string document_line_fault(std::string_view line);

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
