// The image of a book file: the entry jump, BookSettings with every field filled, the
// reader's code with its fixed texts at its end, and BookData behind them from the first
// paragraph after the code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/image_writer.h"
#include "formats/reader_image.h"

namespace formats {

// The settings of a book: those it shares with the roll, and its own.
struct BookOptions : ReaderOptions {
    bool hide_chapter_numbers = false;
    bool open_on_index = false;
};

// A chapter as the image holds it: CP437 text, the lines as document lines without their NULs.
struct ChapterContents {
    std::string title; // without the leading blank the index row adds
    std::vector<std::string> lines;
};

// What a book's image holds: the title (CP437 marked text), the settings, the chapters.
struct BookContents {
    std::string title;
    BookOptions options;
    std::vector<ChapterContents> chapters;
};

// Title limits: the book title's field holds 97 bytes and a NUL, and the title must fit row 0
// between the frame's corners in both views; a chapter title with its leading blank fills an
// index row from column 9 to column 69.
constexpr size_t max_book_title_bytes = 97;
constexpr unsigned max_book_title_cells = 77;
constexpr size_t max_chapter_title_bytes = 61; // the leading blank included

// The reader's fixed-text block (book/book_texts.h gives its layout), which ends where the
// document begins.
std::vector<uint8_t> reader_fixed_texts();

// The load offset where the document starts behind `code_size` bytes of reader code: the first
// paragraph that leaves room for the fixed-text block, which ends there.
uint32_t document_start(size_t code_size);

// The image for a book: `reader_code` (the bytes from the end of the settings block, 0x03EF,
// on), zeros up to the fixed-text block, and the document at document_start. Throws
// DocumentError, at the first title or line that does not fit, when the image would leave the
// stack too little room.
std::vector<uint8_t> make_book_image(const BookContents& book, std::span<const uint8_t> reader_code);

} // namespace formats
