// Text as the readers draw it: the screen cells that a line or text takes, a code left without
// the byte it takes behind it, and what makes a document line unfit for the readers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace formats {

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

} // namespace formats
