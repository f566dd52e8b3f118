/*
 * Builds the fixed texts and byte runs that the reader image writers store in settings fields. It
 * also enforces the room that an image must leave for the stack, reporting the place in the
 * document where the limit is passed. Finally, it tells a book file from a roll file by the
 * displacement of the jump that opens the image.
 */
#include "formats/reader_image.h"

#include <algorithm>

#include "book/book_settings.h"
#include "machine/program_file.h"
#include "roll/roll_settings.h"

namespace formats {

std::string quit_box(char blink_letter) {
    const std::string border(13, '\xC4');
    // Each '\0' is added as a char so that it stays in the string, where inside a literal it would
    // end it. The result is three row strings plus the empty string that ends the block.
    return "\xDA" + border + "\xBF" + '\0' + "\xB3 #" + blink_letter + "Quit (Y/N)?#9 \xB3" + '\0' + "\xC0" + border +
           "\xD9" + '\0' + '\0';
}

std::string arrow_cells(uint16_t screen_shift) {
    std::string bytes;
    for (uint16_t position : {screen_cell(1, 0), screen_cell(1, 79), screen_cell(23, 0), screen_cell(23, 79)}) {
        position = uint16_t(position + screen_shift);
        bytes += {char(position & 0xFF), char(position >> 8)};
    }
    return bytes;
}

void append_bytes(std::vector<uint8_t>& out, std::string_view bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

std::vector<uint8_t> joined(std::initializer_list<std::span<const uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

void check_image_fits(size_t end, std::string_view publication,
                      const std::function<DocumentPlace(size_t limit)>& place_past) {
    // The limit is the highest load offset at which an image may end. The message gives the
    // image's size counted from load_offset.
    const size_t limit = machine::load_offset + machine::max_image_with_stack;
    if (end <= limit) return;
    throw DocumentError(place_past(limit), "the " + std::string(publication) + " does not fit: its image would take " +
                                               std::to_string(end - machine::load_offset) + " bytes, and at most " +
                                               std::to_string(machine::max_image_with_stack) + " leave " +
                                               std::to_string(machine::stack_reserve) +
                                               " bytes for the stack; this line passes the limit");
}

uint16_t byte_sum(std::span<const uint8_t> bytes) {
    uint16_t sum = 0;
    for (const uint8_t b : bytes) sum = uint16_t(sum + b);
    return sum;
}

ReaderKind reader_kind(std::span<const uint8_t> file) {
    const size_t jump = machine::program_header_size;
    // 0xE9 is the x86 near jump with a 16-bit displacement, so a displacement equal to one
    // reader's settings block size jumps just past that block. A file that is too short to hold
    // the jump is unknown.
    if (file.size() < jump + 3 || file[jump] != 0xE9) return ReaderKind::unknown;
    const uint16_t displacement = uint16_t(file[jump + 1] | file[jump + 2] << 8);
    if (displacement == book::book_settings_size) return ReaderKind::book;
    if (displacement == roll::roll_settings_size) return ReaderKind::roll;
    return ReaderKind::unknown;
}

std::string describe(ReaderKind kind) {
    switch (kind) {
    case ReaderKind::book: return "a book file";
    case ReaderKind::roll: return "a roll file";
    default: return "not a reader file";
    }
}

} // namespace formats
