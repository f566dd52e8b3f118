// A book as its source describes it: the title, the settings a publisher chooses and the
// chapters, with their text already in the form of document lines and the source line of each
// (formats/book_image.h holds the limits and writes the image). The source is UTF-8 text:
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
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/book_image.h"
#include "tools/source_reading.h"

namespace tools {

// The settings directives that only a book source knows (here, so that a roll's source refuses
// them by name without the book's reading):
//   @hide_chapter_numbers yes|no  @open_on_index yes|no
inline constexpr SettingDirective<formats::BookOptions> book_only_setting_directives[] = {
    {"hide_chapter_numbers",
     [](formats::BookOptions& o, const Directive& d) { o.hide_chapter_numbers = yes_no_value(d); }},
    {"open_on_index", [](formats::BookOptions& o, const Directive& d) { o.open_on_index = yes_no_value(d); }},
};

// A chapter with the source lines it came from.
struct BookChapter {
    std::string title;                // CP437, without the leading blank the index row adds
    std::vector<std::string> lines;   // document lines in CP437, without their NULs
    std::vector<int> source_lines;    // the source line of each document line
    int source_line = 0;              // the @chapter line
};

struct BookDescription {
    std::string title; // CP437 marked text
    formats::BookOptions options;
    std::vector<BookChapter> chapters;
};

// Reads a UTF-8 book source. Throws SourceError with every fault found.
BookDescription parse_book_source(std::string_view source);

} // namespace tools
