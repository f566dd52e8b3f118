// What the book's and the roll's image writers and file checks share: the start of a reader's
// image (entry jump, settings block, code), the writer of settings fields, the screen positions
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

// Writes settings fields into an image that starts at load offset 0x0100.
class SettingsWriter {
public:
    explicit SettingsWriter(std::vector<uint8_t>& image) : image_(image) {}
    void put(const SettingsField& f, uint16_t value);
    // The bytes, then zeros to the field's end. Throws std::length_error when they do not fit.
    void put(const SettingsField& f, std::string_view bytes);
    void put(const SettingsField& f, const std::array<uint8_t, 10>& table);

private:
    std::vector<uint8_t>& image_;
};

void append_bytes(std::vector<uint8_t>& out, std::string_view bytes);
// The parts back to back: a block of fixed texts as the builders write it.
std::vector<uint8_t> joined(std::initializer_list<std::span<const uint8_t>> parts);
void append_word(std::vector<uint8_t>& out, uint16_t word);

// A reader's image up to the end of its code: the entry jump over the settings block, the
// block from 0x0103 to settings_end (zeros, for a SettingsWriter to fill), then reader_code.
std::vector<uint8_t> begin_reader_image(uint16_t settings_end, std::span<const uint8_t> reader_code);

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
