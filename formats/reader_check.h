// What the checks of book and roll files share: the faults that both readers' settings blocks
// can have.
#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/image_view.h"
#include "formats/page_reach.h"
#include "formats/text_cells.h"
#include "machine/program_file.h"
#include "services/marked_text.h"
#include "services/settings_field.h"

namespace formats {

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
// its NUL, at most `budget` (write_marked_text's, unless another is given).
uint32_t text_cells(std::span<const uint8_t> text, Markup markup, uint32_t budget = services::marked_text_budget);

// The rows of a text block: the cells of each row string (write_marked_text's budget each), up
// to the empty string that ends the block. The book's writer draws the first row string in any
// case; the roll's stops at an empty first one.
std::vector<uint32_t> block_cells(std::span<const uint8_t> block, Markup markup, bool first_row_always);

// Each of the scroll mark cells of arrow_cells on the page.
std::string arrow_cells_fault(const ImageView& image, const SettingsField& arrow_cells);

// The digits of n in decimal.
uint32_t decimal_digits(uint32_t n);

// A number on the top border with its label in front, as the readers write it leftwards from
// `cell` (bytes from the position the reach is checked from): a blank on cell, `digits` digits
// left of it, and the label right-aligned by its byte length, taking `label_cells` cells. Gives
// back the label's first cell.
int32_t labelled_number_reach(PageReach& reach, int32_t cell, uint32_t digits, uint32_t label_bytes,
                              uint32_t label_cells);

} // namespace formats
