// What the book's and the roll's image writers and file checks share: the settings both take,
// the screen positions that screen_shift moves, the room the image must leave for the stack,
// and telling the two readers' files apart.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/image_writer.h"
#include "services/settings_field.h"

namespace formats {

// The settings that the book and the roll share: fields of the same name and role in both
// settings blocks, with the values that every shipped file holds.
struct ReaderOptions {
    std::array<uint8_t, 10> colours{0x16, 0x17, 0x16, 0x17, 0x30, 0x4F, 0x1E, 0x1F, 0x70, 0x74};
    std::array<uint8_t, 10> mono_colours{0x07, 0x07, 0x07, 0x07, 0x70, 0x0F, 0x0F, 0x0F, 0x70, 0x70};
    uint16_t screen_shift = 0;
    bool ask_before_quit = false;
    bool print_enabled = true;
    bool hide_line_number = false;
    uint16_t page_lines = 60;
};

// Texts that both readers' settings blocks hold: the single-line frame set, the counter's
// label, and the quit box, whose prompt blinks by the '#' code with the given letter.
inline constexpr std::string_view frame_chars = "\xDA\xC4\xBF\xB3 \xB3\xC0\xC4\xD9";
inline constexpr std::string_view line_label{" Line \0", 7};
std::string quit_box(char blink_letter);

// A screen position: the video byte offset of a cell.
constexpr uint16_t screen_cell(unsigned row, unsigned column) { return uint16_t(2 * (row * 80 + column)); }
// The column where a text of w cells starts when it is centred on a row.
constexpr unsigned centred_column(unsigned w) { return w < 79 ? (79 - w) / 2 : 0; }

// The four scroll mark cells (rows 1 and 23, columns 0 and 79) moved by screen_shift, as the
// 8 bytes of an arrow_cells field.
std::string arrow_cells(uint16_t screen_shift);

void append_bytes(std::vector<uint8_t>& out, std::string_view bytes);
// The parts back to back: a block of fixed texts as the builders write it.
std::vector<uint8_t> joined(std::initializer_list<std::span<const uint8_t>> parts);

// Throws DocumentError when an image that ends at load offset `end` leaves the stack less room
// than the builders keep for it: "the <publication> does not fit ...", at the place that
// place_past gives for the highest load offset allowed.
void check_image_fits(size_t end, std::string_view publication,
                      const std::function<DocumentPlace(size_t limit)>& place_past);

// The byte sum that the builders store in authoring_word (nothing reads it).
uint16_t byte_sum(std::span<const uint8_t> bytes);

// Which reader a program file's image carries, told by its entry jump, which passes over that
// reader's settings block.
enum class ReaderKind { unknown, book, roll };
ReaderKind reader_kind(std::span<const uint8_t> file);
// "a book file", "a roll file", or "not a reader file".
std::string describe(ReaderKind kind);

} // namespace formats
