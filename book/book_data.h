// BookData: the chaptered document behind the reader's code. From chapter_table_offset +
// 0x0100: the chapter table (one 4-byte entry per chapter: text offset from the texts' base,
// line count; then a zero word), the chapter titles (NUL-terminated, back to back) and the
// chapters' texts (NUL-terminated document lines, back to back).
#pragma once
#include <stdint.h>

namespace book {

// The address of chapter n's title (n from 0). The search walks the title list with a budget
// of scan_limit bytes for the whole call; when it runs out the address is where it stopped.
uint16_t find_chapter_title(uint16_t n);

// The address of line n (from 0) of the chapter that starts at chapter_text, under the same
// budget.
uint16_t find_chapter_line(uint16_t n);

// What chapter c's table entry gives: the address of its line 0 and its line count.
struct ChapterStart {
    uint16_t text;
    uint16_t line_count;
};
ChapterStart read_chapter_entry(uint16_t c);

// The address of chapter c's line 0; stores its line count in line_count. Callers keep c
// below chapter_count.
uint16_t load_chapter_entry(uint16_t c);

} // namespace book
