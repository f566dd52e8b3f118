#include "book/book_data.h"

#include "book/fields.h"
#include "pc/pc.h"

namespace book {
namespace {

// Skips n NUL-terminated strings from p. Every byte looked at, the NUL included, uses one unit
// of a budget of scan_limit for the whole call; once it is spent p stays where it got to.
uint16_t skip_strings(uint16_t p, uint16_t n) {
    uint16_t budget = get(field::scan_limit);
    for (; n != 0; n = uint16_t(n - 1)) {
        for (;;) {
            if (budget == 0) return p;
            budget = uint16_t(budget - 1);
            const uint8_t byte = pc::near_read8(p);
            p = uint16_t(p + 1); // wraps at the segment's end
            if (byte == 0) break;
        }
    }
    return p;
}

} // namespace

uint16_t find_chapter_title(uint16_t n) {
    const uint16_t titles = uint16_t(get(field::titles_offset) + load_base);
    return skip_strings(titles, n);
}

uint16_t find_chapter_line(uint16_t n) {
    return skip_strings(get(field::chapter_text), n);
}

ChapterStart read_chapter_entry(uint16_t c) {
    const uint16_t entry = uint16_t(get(field::chapter_table_offset) + load_base + uint16_t(4 * c));
    const uint16_t texts = uint16_t(get(field::texts_offset) + load_base);
    return {uint16_t(pc::near_read16(entry) + texts), pc::near_read16(uint16_t(entry + 2))};
}

uint16_t load_chapter_entry(uint16_t c) {
    const ChapterStart start = read_chapter_entry(c);
    set(field::line_count, start.line_count);
    return start.text;
}

} // namespace book
