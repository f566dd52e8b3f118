/*
 * Builds the machine every services test starts from: a one-chapter book is loaded, the save
 * buffer is placed 0x1000 paragraphs past the program segment, and the 0xB800 text page is filled
 * with a marker character and attribute so drawn cells stand apart from untouched ones. Settings
 * fields are read and written in the program segment according to their width, while screen reads
 * follow the segment stored in screen_segment.
 */
#include "tests/services/fixture.h"

#include <vector>

#include "book/book_settings.h"
#include "tools/book_build.h"

namespace services_test {
namespace {

// A book of one chapter holding one line, with the test colour table, as the builder makes it
// (with the real-mode reader code).
std::vector<uint8_t> test_book_file() {
    tools::BookDescription book;
    book.title = "Services";
    std::copy(std::begin(test_colours), std::end(test_colours), book.options.colours.begin());
    book.chapters.push_back({.title = "Only", .lines = {"\x1A"}, .source_lines = {1}});
    return tools::build_book_file(book);
}

} // namespace

ServicesTest::ServicesTest() {
    m.load(test_book_file(), "");
    set(book::field::save_segment, uint16_t(m.program_segment() + 0x1000));
    // 0x1000 bytes is 2048 cells, 48 more than the 2000 visible ones, so tests can also check
    // cells behind the shown page.
    for (uint16_t at = 0; at < 0x1000; at += 2) {
        m.write8(0xB800, at, untouched_char);
        m.write8(0xB800, uint16_t(at + 1), untouched_attr);
    }
}

void ServicesTest::set(const SettingsField& field, uint16_t value) {
    // Any width other than 1 is treated as a 16-bit word.
    if (field.width == 1)
        m.write8(m.program_segment(), field.offset, uint8_t(value));
    else
        m.write16(m.program_segment(), field.offset, value);
}

uint16_t ServicesTest::get(const SettingsField& field) const {
    return field.width == 1 ? m.read8(m.program_segment(), field.offset)
                            : m.read16(m.program_segment(), field.offset);
}

uint16_t ServicesTest::put(std::string_view bytes, uint16_t at) {
    for (size_t i = 0; i < bytes.size(); ++i) m.write8(m.program_segment(), uint16_t(at + i), uint8_t(bytes[i]));
    return at;
}


uint8_t ServicesTest::char_at(uint16_t at) const { return m.read8(get(book::field::screen_segment), at); }
uint8_t ServicesTest::attr_at(uint16_t at) const {
    return m.read8(get(book::field::screen_segment), uint16_t(at + 1));
}

std::string ServicesTest::chars(uint16_t at, int count) const {
    std::string s;
    for (int i = 0; i < count; ++i) s += char(char_at(uint16_t(at + 2 * i)));
    return s;
}

} // namespace services_test
