/*
 * Shared checks for reader settings blocks. Each check returns an empty string when the block is
 * fit, or else a message that names the field. Helpers count the cells that marked texts and text
 * blocks take and feed them to PageReach.
 */
#include "formats/reader_check.h"

#include "formats/page_reach.h"
#include "services/scrolling.h"

namespace formats {

std::string text_fields_fault(const ImageView& image, std::initializer_list<SettingsField> texts,
                              const SettingsField& block) {
    for (const SettingsField& f : texts)
        if (!image.string_length(f.offset, f.offset + f.width)) return std::string(f.name) + " has no NUL inside its field";
    const uint32_t block_end = block.offset + block.width;
    uint32_t at = block.offset;
    // Each row string must end with its NUL before the field's last byte, which leaves room for
    // the empty string that ends the block. The loop stops at the first empty string after a row.
    // For example, a 6-byte field holding "ab\0c\0\0" gives lengths 2 and 1, then at reaches 5,
    // where the zero byte ends the block.
    do {
        const auto length = image.string_length(at, block_end);
        if (!length || at + *length + 1 >= block_end) return std::string(block.name) + " does not end inside its field";
        at += *length + 1;
    } while (image.byte(at) != 0);
    return {};
}

std::string bounds_fault(const ImageView& image, std::initializer_list<FieldBounds> bounds) {
    for (const FieldBounds& b : bounds) {
        const uint16_t v = image.get(b.field);
        if (v < b.low || v > b.high)
            return std::string(b.field.name) + " " + std::to_string(v) + " is outside " + std::to_string(b.low) + " to " +
                   std::to_string(b.high) + ", " + b.what;
    }
    return {};
}

std::string screen_shift_fault(const ImageView& image, const SettingsField& screen_shift) {
    const uint16_t shift = image.get(screen_shift);
    if (shift != 0 && shift != 8) return std::string(screen_shift.name) + " " + std::to_string(shift) + " is neither 0 nor 8";
    return {};
}

std::string field_value(const ImageView& image, const SettingsField& field) {
    return std::string(field.name) + " " + std::to_string(image.get(field));
}

uint32_t text_cells(std::span<const uint8_t> text, Markup markup, uint32_t budget) {
    const auto end = std::find(text.begin(), text.end(), uint8_t(0));
    const std::string_view bytes(reinterpret_cast<const char*>(text.data()), size_t(end - text.begin()));
    return std::min(count_cells(bytes, markup), budget);
}

std::vector<uint32_t> block_cells(std::span<const uint8_t> block, Markup markup, bool first_row_always) {
    std::vector<uint32_t> rows;
    size_t at = 0;
    // When the first row may be skipped, an empty first string gives no rows. Otherwise the first
    // row is always counted, even when it is empty, and counting stops at the span's end or at the
    // next empty string.
    if (!first_row_always && block[0] == 0) return rows;
    do {
        rows.push_back(text_cells(block.subspan(at), markup));
        while (block[at] != 0) ++at;
        ++at;
    } while (at < block.size() && block[at] != 0);
    return rows;
}

std::string arrow_cells_fault(const ImageView& image, const SettingsField& arrow_cells) {
    for (uint16_t i = 0; i < services::scroll_mark_count; ++i) {
        const uint16_t at = image.word(arrow_cells.offset + 2 * i);
        std::string fault = PageReach().cells(0, 1).check(
            at, std::string(arrow_cells.name) + "[" + std::to_string(i) + "] " + hex_word(at), "a scroll mark");
        if (!fault.empty()) return fault;
    }
    return {};
}

uint32_t decimal_digits(uint32_t n) {
    uint32_t digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

int32_t labelled_number_reach(PageReach& reach, int32_t cell, uint32_t digits, uint32_t label_bytes,
                              uint32_t label_cells) {
    // Example: with cell 0 and 3 digits, the blank is at 0 and the digits are at -6, -4 and -2.
    // The label's last cell is at -8, and a 6-byte label starts at -8 - 10 = -18. label_cells may
    // be fewer than label_bytes, so the label's reach is counted from its first cell.
    const int32_t last = cell - 2 * int32_t(digits) - 2; // the label's last cell
    const int32_t first = last - 2 * (int32_t(label_bytes) - 1);
    reach.cells(cell, 1).cells(last + 2, digits).cells(first, label_cells);
    return first;
}

} // namespace formats
