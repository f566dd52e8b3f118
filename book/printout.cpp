// The printed form of a chapter: a rule, the heading line (book title, " - ", "Chapter " and
// the number), a second rule and a blank line, then every line of the chapter behind the left
// margin, with a form feed whenever the page's line count reaches page_lines, and a closing
// form feed when print_form_feed is 1. Every byte goes through print_char.
#include "book/book_data.h"
#include "book/book_layout.h"
#include "book/fields.h"
#include "book/reader.h"
#include "services/printer.h"

namespace book {
namespace {

using L = Layout;

void print_decimal(uint16_t value) {
    if (value >= 10) print_decimal(uint16_t(value / 10));
    services::print_char<L>(uint8_t('0' + value % 10));
}

} // namespace

void print_chapter(uint16_t chapter) {
    set(field::printed_lines, 0);
    print_rule_line();
    print_chapter_heading(chapter);
    services::print_newline<L>();
    print_rule_line();
    services::print_newline<L>();
    // The view's line_count stays as it is: the printout reads the entry for itself.
    const ChapterStart start = read_chapter_entry(chapter);
    services::print_lines<L>(start.text, start.line_count);
    if (get(field::print_form_feed) == 1) services::print_char<L>(services::form_feed);
}

void print_rule_line() {
    services::print_margin<L>();
    for (uint16_t n = get(field::text_width); n != 0; --n) services::print_char<L>('=');
    services::print_newline<L>();
}

void print_chapter_heading(uint16_t chapter) {
    services::print_margin<L>();
    services::print_marked_text<L>(field::book_title.offset);
    for (const char* separator = " - "; *separator != 0; ++separator) services::print_char<L>(uint8_t(*separator));
    services::print_marked_text<L>(uint16_t(field::chapter_label.offset + 2)); // "Chapter "
    print_decimal(uint16_t(chapter + 1));
}

} // namespace book
