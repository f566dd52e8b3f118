// What the checks of book and roll files share: the image as the program segment holds it, and
// the faults that both readers' settings blocks can have.
#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "machine/program_file.h"
#include "services/settings_field.h"
#include "tools/document_text.h"
#include "tools/page_reach.h"

namespace tools {

// The image as the program segment holds it: every address is a load offset.
class ImageView {
public:
    static constexpr uint32_t base = machine::load_offset;
    explicit ImageView(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint32_t end() const { return base + uint32_t(bytes_.size()); } // one past the last byte
    bool holds(uint32_t from, uint32_t size) const { return from >= base && from + size <= end(); }
    uint8_t byte(uint32_t at) const { return bytes_[at - base]; }
    uint16_t word(uint32_t at) const { return uint16_t(byte(at) | byte(at + 1) << 8); }
    uint16_t get(const SettingsField& f) const { return f.width == 1 ? byte(f.offset) : word(f.offset); }
    std::span<const uint8_t> bytes(uint32_t from, uint32_t to) const { return bytes_.subspan(from - base, to - from); }
    // The length of the NUL-terminated string at `at` when its NUL lies before `limit`.
    std::optional<uint32_t> string_length(uint32_t at, uint32_t limit) const {
        for (uint32_t p = at; p < std::min(limit, end()); ++p)
            if (byte(p) == 0) return p - at;
        return std::nullopt;
    }

private:
    std::span<const uint8_t> bytes_;
};

// The settings block's texts end inside their fields; `block` is a text block whose row
// strings and end mark lie inside its field.
std::string text_fields_fault(const ImageView& image, std::initializer_list<SettingsField> texts,
                              const SettingsField& block);

// A settings field whose value must lie between low and high, and what the range stands for.
struct FieldBounds {
    const SettingsField& field;
    uint16_t low, high;
    const char* what;
};
std::string bounds_fault(const ImageView& image, std::initializer_list<FieldBounds> bounds);

// screen_shift moves the whole layout by 0 or 8 bytes.
std::string screen_shift_fault(const ImageView& image, const SettingsField& screen_shift);

// "<field name> <value>", for messages.
std::string field_value(const ImageView& image, const SettingsField& field);

// The cells that a marked text takes as a reader's writers draw it with the given markup: up to
// its NUL, at most `budget`.
uint32_t text_cells(std::span<const uint8_t> text, Markup markup, uint32_t budget = 80);

// The rows of a text block: the cells of each row string (a budget of 80 each), up to the empty
// string that ends the block. The book's writer draws the first row string in any case; the
// roll's stops at an empty first one.
std::vector<uint32_t> block_cells(std::span<const uint8_t> block, Markup markup, bool first_row_always);

// Each of the four scroll mark cells of arrow_cells on the page.
std::string arrow_cells_fault(const ImageView& image, const SettingsField& arrow_cells);

// The digits of n in decimal.
uint32_t decimal_digits(uint32_t n);

// A number on the top border with its label in front, as the readers write it leftwards from
// `cell` (bytes from the position the reach is checked from): a blank on cell, `digits` digits
// left of it, and the label right-aligned by its byte length, taking `label_cells` cells. Gives
// back the label's first cell.
int32_t labelled_number_reach(PageReach& reach, int32_t cell, uint32_t digits, uint32_t label_bytes,
                              uint32_t label_cells);

} // namespace tools
