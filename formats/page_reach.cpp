/*
 * Measures the byte span that a reader writes around a stored position and tests it against the
 * 4,000-byte page. Each cells call widens one running interval from low_ to high_, box and rows
 * reduce to one cells call per row, and check adds the position to both ends.
 */
#include "formats/page_reach.h"

#include <algorithm>
#include <cstdio>

namespace formats {

PageReach& PageReach::cells(int32_t offset, uint32_t count) {
    // An empty run leaves the interval as it is, so a reach with no cells keeps low_ above high_
    // and check passes it.
    if (count == 0) return *this;
    low_ = std::min(low_, offset);
    // Each cell takes two bytes: 3 cells from offset 10 raise high_ to 16.
    high_ = std::max(high_, offset + 2 * int32_t(count));
    return *this;
}

PageReach& PageReach::box(int32_t offset, uint32_t width, uint32_t middle) {
    for (uint32_t row = 0; row < middle + 3; ++row) cells(offset + int32_t(row) * row_bytes, width + 2);
    return *this;
}

PageReach& PageReach::rows(int32_t offset, std::span<const uint32_t> cells_per_row) {
    for (size_t row = 0; row < cells_per_row.size(); ++row)
        cells(offset + int32_t(row) * row_bytes, cells_per_row[row]);
    return *this;
}

std::string PageReach::check(uint16_t position, std::string_view name, std::string_view what) const {
    if (low_ > high_ || (position + low_ >= 0 && position + high_ <= page_bytes)) return {};
    return std::string(name) + " puts " + std::string(what) + " off the 80 x 25 page";
}

std::string hex_word(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04Xh", unsigned(value));
    return text;
}

} // namespace formats
