// What the book's and the roll's image writers and file checks share: the screen positions
// that screen_shift moves, the room the image must leave for the stack, and telling the two
// readers' files apart.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/settings_field.h"
#include "tools/image_writer.h"

namespace tools {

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

// Throws SourceError when an image that ends at load offset `end` leaves the stack less room
// than the builders keep for it: "the <publication> does not fit ...", with the source line
// that line_past gives for the highest load offset allowed.
void check_image_fits(size_t end, std::string_view publication, const std::function<int(size_t limit)>& line_past);

// The byte sum that the builders store in authoring_word (nothing reads it).
uint16_t byte_sum(std::span<const uint8_t> bytes);

// Which reader a program file's image carries, told by its entry jump, which passes over that
// reader's settings block.
enum class ReaderKind { unknown, book, roll };
ReaderKind reader_kind(std::span<const uint8_t> file);
// "a book file", "a roll file", or "not a reader file".
std::string describe(ReaderKind kind);

} // namespace tools
