// The book reader's lookups in its document, run natively on the simulated PC with a built book
// loaded, and the loading of a book file with its command tail.
#include <gtest/gtest.h>

#include "book/book_data.h"
#include "book/book_settings.h"
#include "machine/machine.h"
#include "pc/host/native_run.h"
#include "tools/book_image.h"

namespace {

namespace field = book::field;

// Three chapters. Table at 0F3Bh (14 bytes); titles " Alpha", " Beta", " Gamma" at 0F49h
// (20 bytes); texts from 0F5Dh:
//   chapter 1 at 0F5Dh: "one" 0F5Dh, "two" 0F61h                       (8 bytes)
//   chapter 2 at 0F65h: "" 0F65h, "abc" E3h "def" 0F66h, 30 x 'm' 0F6Eh (40 bytes, the largest)
//   chapter 3 at 0F8Dh: "last" 0F8Dh, 1Ah 0F92h; the image ends at 0F94h
const std::string source = "@title Lookups\n"
                           "@chapter Alpha\none\ntwo\n"
                           "@chapter Beta\n\nabc   def\n" + std::string(30, 'm') + "\n"
                           "@chapter Gamma\nlast\n";

class BookLookups : public ::testing::Test {
protected:
    BookLookups()
        : file(tools::build_book_file(tools::parse_book_source(source), tools::placeholder_reader_code())) {
        machine.load(file, "");
    }
    void set(const SettingsField& f, uint16_t value) { machine.write16(machine.program_segment(), f.offset, value); }
    uint16_t get(const SettingsField& f) { return machine.read16(machine.program_segment(), f.offset); }

    std::vector<uint8_t> file;
    machine::Machine machine;
    pc::host::ScopedMachine scope{machine};
};

TEST_F(BookLookups, FindChapterTitle) {
    ASSERT_EQ(get(field::scan_limit), 40);
    EXPECT_EQ(book::find_chapter_title(0), 0x0F49);
    EXPECT_EQ(book::find_chapter_title(1), 0x0F50);
    EXPECT_EQ(book::find_chapter_title(2), 0x0F56);
    set(field::scan_limit, 0);
    EXPECT_EQ(book::find_chapter_title(0), 0x0F49);
    EXPECT_EQ(book::find_chapter_title(2), 0x0F49);
}

TEST_F(BookLookups, LoadChapterEntryAndFindChapterLine) {
    const struct {
        uint16_t chapter, text, line_count;
        std::vector<uint16_t> lines;
    } chapters[] = {
        {0, 0x0F5D, 2, {0x0F5D, 0x0F61}},
        {1, 0x0F65, 3, {0x0F65, 0x0F66, 0x0F6E, 0x0F8D}}, // the last line ends exactly on the budget
        {2, 0x0F8D, 2, {0x0F8D, 0x0F92}},
    };
    for (const auto& c : chapters) {
        set(field::line_count, 0xFFFF);
        const uint16_t text = book::load_chapter_entry(c.chapter);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(get(field::line_count), c.line_count);
        set(field::chapter_text, text);
        for (uint16_t n = 0; n < c.lines.size(); ++n)
            EXPECT_EQ(book::find_chapter_line(n), c.lines[n]) << "chapter " << c.chapter << " line " << n;
    }
    // The last chapter's last line is the 1Ah line at the image's end.
    EXPECT_EQ(machine.read8(machine.program_segment(), 0x0F92), 0x1A);
    EXPECT_EQ(0x0100 + file.size() - 64, 0x0F94u);
}

TEST_F(BookLookups, OneBudgetForTheWholeSearch) {
    set(field::chapter_text, 0x0F5D); // "one" NUL "two" NUL
    const struct {
        uint16_t budget, n, found;
    } cases[] = {
        {0, 0, 0x0F5D}, {0, 1, 0x0F5D},
        {6, 1, 0x0F61}, {6, 2, 0x0F63}, {6, 9, 0x0F63}, // runs out after "tw": later searches stay
        {8, 2, 0x0F65}, {8, 3, 0x0F65},                 // spent on the second NUL
        {4, 1, 0x0F61}, {3, 1, 0x0F60},
    };
    for (const auto& c : cases) {
        set(field::scan_limit, c.budget);
        EXPECT_EQ(book::find_chapter_line(c.n), c.found) << "budget " << c.budget << ", line " << c.n;
    }
}

TEST_F(BookLookups, AddressesWrapAtTheSegmentsEnd) {
    const uint16_t segment = machine.program_segment();
    machine.write8(segment, 0xFFFE, 'a');
    machine.write8(segment, 0xFFFF, 0);
    machine.write8(segment, 0x0000, 'b');
    machine.write8(segment, 0x0001, 0);
    set(field::chapter_text, 0xFFFE);
    EXPECT_EQ(book::find_chapter_line(1), 0x0000);
    EXPECT_EQ(book::find_chapter_line(2), 0x0002);

    // The table's entry and the texts' base both wrap: entry 1 at 0000h + 4.
    set(field::chapter_table_offset, 0xFF00);
    machine.write16(segment, 0x0004, 0x1234);
    machine.write16(segment, 0x0006, 7);
    set(field::texts_offset, 0xF000);
    EXPECT_EQ(book::load_chapter_entry(1), uint16_t(0x1234 + 0xF100));
    EXPECT_EQ(get(field::line_count), 7);
}

TEST(BookLoading, ImageAndCommandTail) {
    const auto file = tools::build_book_file(tools::parse_book_source(source), tools::placeholder_reader_code());
    machine::Machine m;
    m.load(file, " 3");
    const uint16_t psp = m.program_segment();
    EXPECT_EQ(m.read8(psp, 0x80), 2);
    EXPECT_EQ(m.read8(psp, 0x81), ' ');
    EXPECT_EQ(m.read8(psp, 0x82), '3');
    EXPECT_EQ(m.read8(psp, 0x83), 0x0D);
    for (size_t i = 64; i < file.size(); ++i)
        ASSERT_EQ(m.read8(psp, uint16_t(0x0100 + i - 64)), file[i]) << "image byte " << i - 64;
    EXPECT_EQ(m.read16(psp, field::chapter_count.offset), 3);

    machine::Machine empty_tail;
    empty_tail.load(file, "");
    EXPECT_EQ(empty_tail.read8(empty_tail.program_segment(), 0x80), 0);
    EXPECT_EQ(empty_tail.read8(empty_tail.program_segment(), 0x81), 0x0D);
}

} // namespace
