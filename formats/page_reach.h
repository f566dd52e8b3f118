// Where a reader writes on the text page from a position stored in its settings block. The
// page is 80 x 25 cells addressed by byte offsets 2 x (row x 80 + column) from the page's
// segment, and a writer goes on past column 79 onto the next row without clipping. A stored
// position is fit only when every cell that the reader writes from it, at the offsets the
// reader adds, lies on the page: off the page the native engine's 16-bit offsets wrap inside
// the segment, where a processor runs past it or stops with a fault.
#pragma once
#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace formats {

inline constexpr int32_t page_bytes = 4000;
inline constexpr int32_t row_bytes = 160;

// The cells a reader writes from one position, gathered run by run; offsets are in bytes from
// the position and may be negative.
class PageReach {
public:
    // `count` cells one after the other from position + offset.
    PageReach& cells(int32_t offset, uint32_t count);
    // A box of the services' draw_box: width + 2 cells on each of middle + 3 rows.
    PageReach& box(int32_t offset, uint32_t width, uint32_t middle);
    // Rows one below the other from position + offset, taking the given cells each (a text
    // block).
    PageReach& rows(int32_t offset, std::span<const uint32_t> cells_per_row);

    // Empty when every cell lies on the page, else "<name> puts <what> off the 80 x 25 page",
    // where name is the field and its value ("title_pos 0F9Eh").
    std::string check(uint16_t position, std::string_view name, std::string_view what) const;

private:
    int32_t low_ = INT32_MAX;  // first byte written, from the position
    int32_t high_ = INT32_MIN; // one past the last
};

// A position or other 16-bit value as the check names it: "0F9Eh".
std::string hex_word(uint16_t value);

} // namespace formats
