// The book reader's lookups in its document, run natively on the simulated PC with a built book
// loaded, and the loading of a book file with its command tail.
#include <gtest/gtest.h>

#include "book/book_data.h"
#include "book/book_settings.h"
#include "machine/machine.h"
#include "pc/host/native_run.h"
#include "tools/book_build.h"

namespace {

namespace field = book::field;

// Three chapters. Offsets from the document's start d (behind the reader's code): the table
// at d (14 bytes); titles " Alpha", " Beta", " Gamma" at d+14 (20 bytes); texts from d+34:
//   chapter 1 at d+34: "one" d+34, "two" d+38                      (8 bytes)
//   chapter 2 at d+42: "" d+42, "abc" E3h "def" d+43, 30 x 'm' d+51 (40 bytes, the largest)
//   chapter 3 at d+82: "last" d+82, 1Ah d+87; the image ends at d+89
const std::string source = "@title Lookups\n"
                           "@chapter Alpha\none\ntwo\n"
                           "@chapter Beta\n\nabc   def\n" + std::string(30, 'm') + "\n"
                           "@chapter Gamma\nlast\n";

class BookLookups : public ::testing::Test {
protected:
    BookLookups()
        : file(tools::build_book_file(tools::parse_book_source(source))) {
        machine.load(file, "");
        document = uint16_t(get(field::chapter_table_offset) + 0x0100);
    }
    // A load offset in the document: d + offset.
    uint16_t d(uint16_t offset) const { return uint16_t(document + offset); }
    void set(const SettingsField& f, uint16_t value) { machine.write16(machine.program_segment(), f.offset, value); }
    uint16_t get(const SettingsField& f) { return machine.read16(machine.program_segment(), f.offset); }

    std::vector<uint8_t> file;
    machine::Machine machine;
    pc::host::ScopedMachine scope{machine};
    uint16_t document = 0;
};

TEST_F(BookLookups, FindChapterTitle) {
    ASSERT_EQ(get(field::scan_limit), 40);
    EXPECT_EQ(book::find_chapter_title(0), d(14));
    EXPECT_EQ(book::find_chapter_title(1), d(21));
    EXPECT_EQ(book::find_chapter_title(2), d(27));
    set(field::scan_limit, 0);
    EXPECT_EQ(book::find_chapter_title(0), d(14));
    EXPECT_EQ(book::find_chapter_title(2), d(14));
}

TEST_F(BookLookups, LoadChapterEntryAndFindChapterLine) {
    const struct {
        uint16_t chapter, text, line_count;
        std::vector<uint16_t> lines;
    } chapters[] = {
        {0, d(34), 2, {d(34), d(38)}},
        {1, d(42), 3, {d(42), d(43), d(51), d(82)}}, // the last line ends exactly on the budget
        {2, d(82), 2, {d(82), d(87)}},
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
    EXPECT_EQ(machine.read8(machine.program_segment(), d(87)), 0x1A);
    EXPECT_EQ(0x0100 + file.size() - 64, d(89));
}

TEST_F(BookLookups, OneBudgetForTheWholeSearch) {
    set(field::chapter_text, d(34)); // "one" NUL "two" NUL
    const struct {
        uint16_t budget, n, found;
    } cases[] = {
        {0, 0, d(34)}, {0, 1, d(34)},
        {6, 1, d(38)}, {6, 2, d(40)}, {6, 9, d(40)}, // runs out after "tw": later searches stay
        {8, 2, d(42)}, {8, 3, d(42)},                 // spent on the second NUL
        {4, 1, d(38)}, {3, 1, d(37)},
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
    const auto file = tools::build_book_file(tools::parse_book_source(source));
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
