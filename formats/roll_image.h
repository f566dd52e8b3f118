// The image of a roll file: the entry jump, RollSettings with every field filled, the roll
// reader's code, the block of its print state and print texts, and RollDocument right behind
// them at document_start.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/image_writer.h"
#include "formats/reader_image.h"

namespace formats {

// What a roll's image holds. The title and the lines are CP437 (the lines as document lines,
// without their NULs, and without the closing 0x1A line, which the writer adds).
struct RollContents {
    std::string title; // marked text, at most max_roll_title_bytes
    ReaderOptions options;
    std::vector<std::string> lines;
};

// The title's field holds 97 bytes and a NUL.
constexpr size_t max_roll_title_bytes = 97;
// The rows of the text window, and the PgUp/PgDn step.
constexpr uint16_t roll_text_rows = 22;

// The block of print state (initial values) and print texts, which ends where the document
// begins (roll/roll_texts.h gives its layout).
std::vector<uint8_t> roll_fixed_block();

// The load offset of the document's line 0 behind `code_size` bytes of reader code and the
// block that follows them.
uint32_t roll_document_start(size_t code_size);

// The program file of a roll: header and image, the image built from `reader_code` (the bytes
// from the end of the settings block on), the print block and the document. Throws
// DocumentError, at the line, for a document line the reader cannot show (a NUL in it, a '#'
// or 0xE0 with no byte behind it, more than 77 cells) and for the first line that passes the
// limit when the image would leave the stack too little room; std::length_error for a title
// longer than its field allows.
std::vector<uint8_t> make_roll_file(const RollContents& roll, std::span<const uint8_t> reader_code);

} // namespace formats
