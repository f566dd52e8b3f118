// A book as its source describes it: the title, the settings a publisher chooses and the
// chapters, with their text already in the form of document lines. The source is UTF-8 text:
//
//   @title TEXT              the book's title (required; '#' codes allowed)
//   @colours B0 ... B9       the colour table, ten hexadecimal bytes
//   @mono_colours B0 ... B9  the table used on a monochrome screen
//   @screen_shift 0|8        8 moves the whole layout four columns to the right
//   @ask_before_quit yes|no  Esc asks before it quits
//   @print_enabled yes|no    P opens the print dialog
//   @hide_line_number yes|no
//   @hide_chapter_numbers yes|no
//   @open_on_index yes|no    open on the chapter index instead of chapter 1
//   @page_lines N            printed lines per page
//   @chapter TITLE           starts a chapter; the lines below it are its text
//
// Settings stand before the first chapter. "@@" at the start of a line is a literal '@'.
#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// A source the builder refuses: the line it stands on (0: the source as a whole) and why.
class SourceError : public std::runtime_error {
public:
    SourceError(int line, const std::string& reason) : std::runtime_error(reason), line(line) {}
    int line;
};

struct BookOptions {
    std::array<uint8_t, 10> colours{0x16, 0x17, 0x16, 0x17, 0x30, 0x4F, 0x1E, 0x1F, 0x70, 0x74};
    std::array<uint8_t, 10> mono_colours{0x07, 0x07, 0x07, 0x07, 0x70, 0x0F, 0x0F, 0x0F, 0x70, 0x70};
    uint16_t screen_shift = 0;
    bool ask_before_quit = false;
    bool print_enabled = true;
    bool hide_line_number = false;
    bool hide_chapter_numbers = false;
    bool open_on_index = false;
    uint16_t page_lines = 60;
};

struct BookChapter {
    std::string title;                // CP437, without the leading blank the index row adds
    std::vector<std::string> lines;   // document lines in CP437, without their NULs
    std::vector<int> source_lines;    // the source line of each document line
    int source_line = 0;              // the @chapter line
};

struct BookDescription {
    std::string title; // CP437 marked text
    BookOptions options;
    std::vector<BookChapter> chapters;
};

// Title limits: the book title's field holds 97 bytes and a NUL, and the title must fit row 0
// between the frame's corners in both views; a chapter title with its leading blank fills an
// index row from column 9 to column 69.
constexpr size_t max_book_title_bytes = 97;
constexpr unsigned max_book_title_cells = 77;
constexpr size_t max_chapter_title_bytes = 61; // the leading blank included

// Reads a UTF-8 book source. Throws SourceError.
BookDescription parse_book_source(std::string_view source);

} // namespace tools
