// Reading a book source: directives, settings, chapters, and the sources mkbook refuses.
#include "tests/tools/source_fault.h"
#include "tools/book_source.h"

namespace {

using tools::parse_book_source;

// Joins n copies of s with nothing between them; an n of 0 or less gives "".
std::string repeat(const std::string& s, int n) {
    std::string out;
    while (n-- > 0) out += s;
    return out;
}

// The source opens with a UTF-8 byte order mark, and its first line ends in CRLF. The title still
// comes out as exactly "The #BGuide", so both are removed, and a '#' code inside a title is kept
// as written.
TEST(BookSource, ReadsTitleSettingsAndChapters) {
    const auto book = parse_book_source(
        "\xEF\xBB\xBF@title The #BGuide\r\n"
        "@colours 16 17 16 17 30 4f 1E 1F 70 7C\n"
        "@mono_colours 7 7 7 7 70 F F F 70 78\n"
        "@screen_shift 8\n"
        "@ask_before_quit yes\n"
        "@print_enabled no\n"
        "@hide_line_number yes\n"
        "@hide_chapter_numbers yes\n"
        "@open_on_index yes\n"
        "@page_lines 66\n"
        "\n"
        "@chapter   First steps  \n"
        "\n"
        "@@ at the start\n"
        "@chapter Second\n"
        "last");
    EXPECT_EQ(book.title, "The #BGuide");
    const auto& o = book.options;
    // Attribute bytes are read as hexadecimal in either case: "4f" gives 4Fh, and the mono "7" and
    // "F" give 07h and 0Fh.
    EXPECT_EQ(o.colours[5], 0x4F);
    EXPECT_EQ(o.colours[9], 0x7C);
    EXPECT_EQ(o.mono_colours[0], 0x07);
    EXPECT_EQ(o.mono_colours[9], 0x78);
    EXPECT_EQ(o.screen_shift, 8);
    EXPECT_TRUE(o.ask_before_quit);
    EXPECT_FALSE(o.print_enabled);
    EXPECT_TRUE(o.hide_line_number);
    EXPECT_TRUE(o.hide_chapter_numbers);
    EXPECT_TRUE(o.open_on_index);
    EXPECT_EQ(o.page_lines, 66);
    ASSERT_EQ(book.chapters.size(), 2u);
    EXPECT_EQ(book.chapters[0].title, "First steps");
    EXPECT_EQ(book.chapters[0].source_line, 12);
    EXPECT_EQ(book.chapters[0].lines, (std::vector<std::string>{"", "@ at the start"}));
    EXPECT_EQ(book.chapters[0].source_lines, (std::vector<int>{13, 14}));
    // The last line has no newline and is still a line of the chapter.
    EXPECT_EQ(book.chapters[1].lines, (std::vector<std::string>{"last"}));
}

TEST(BookSource, DefaultsAreTheShippedSettings) {
    // With only a title and one chapter, every setting takes its default, such as 60 page lines.
    const auto o = parse_book_source("@title T\n@chapter A\nx\n").options;
    EXPECT_EQ(o.colours, (std::array<uint8_t, 10>{0x16, 0x17, 0x16, 0x17, 0x30, 0x4F, 0x1E, 0x1F, 0x70, 0x74}));
    EXPECT_EQ(o.mono_colours, (std::array<uint8_t, 10>{0x07, 0x07, 0x07, 0x07, 0x70, 0x0F, 0x0F, 0x0F, 0x70, 0x70}));
    EXPECT_EQ(o.screen_shift, 0);
    EXPECT_FALSE(o.ask_before_quit);
    EXPECT_TRUE(o.print_enabled);
    EXPECT_FALSE(o.hide_line_number || o.hide_chapter_numbers || o.open_on_index);
    EXPECT_EQ(o.page_lines, 60);
}

TEST(BookSource, Refusals) {
    const std::string ok_head = "@title T\n@chapter A\n"; // text from line 3 on
    const struct {
        std::string source;
        int line;
        std::string reason;
    } cases[] = {
        {"@chapter A\nx\n", 0, "no @title"},
        {"@title T\n", 0, "no @chapter"},
        {"@title T\n\n", 0, "no @chapter"},
        {"@title T\n@chapter A\n@chapter B\nx\n", 2, "no lines"},
        {"@title T\nsome text\n@chapter A\nx\n", 2, "before the first @chapter"},
        {"@title T\n@colour 1 2\n", 2, "unknown directive @colour"},
        {ok_head + "@include x\n", 3, "unknown directive @include"},
        {ok_head + "@\n", 3, "unknown directive"},
        {ok_head + "x\n@page_lines 50\n", 4, "before the first @chapter"},
        {ok_head + "x\n@title U\n", 4, "before the first @chapter"},
        {"@title T\n@title U\n", 2, "given twice (first on line 1)"},
        {"@title T\n@screen_shift 8\n@screen_shift 8\n", 3, "given twice"},
        {"@title T\n@screen_shift 4\n", 2, "0 or 8"},
        {"@title T\n@colours 16 17 16\n", 2, "ten hexadecimal attribute bytes"},
        {"@title T\n@colours 16 17 16 17 30 4F 1E 1F 70 7G\n", 2, "ten hexadecimal attribute bytes"},
        {"@title T\n@mono_colours 100 7 7 7 70 F F F 70 78\n", 2, "ten hexadecimal attribute bytes"},
        {"@title T\n@print_enabled maybe\n", 2, "yes or no"},
        {"@title T\n@page_lines 0\n", 2, "1 to 65535"},
        {"@title T\n@page_lines 65536\n", 2, "1 to 65535"},
        {"@title T\n@page_lines 6x\n", 2, "1 to 65535"},
        {"@title\n", 1, "title is empty"},
        {"@title A#\n", 1, "'#' ends the title"},
        {"@title A###\n", 1, "'#' ends the title"},
        {"@title " + std::string(78, 'T') + "\n", 1, "78 cells"},
        {"@title " + std::string(40, 'T') + repeat("#B", 29) + "\n", 1, "field holds 97"},
        {"@title T\tab\n", 1, "control character"},
        {"@title T\n@chapter\n", 2, "no title"},
        {"@title T\n@chapter " + std::string(61, 'c') + "\n", 2, "index row holds 60"},
        {ok_head + "caf\xC3\xA9 \xCF\x80\n", 3, "E3h"},
        {ok_head + "smile \xE2\x98\xBA\n", 3, "no form"},
        {ok_head + "ok\nbroken #\n", 4, "'#' ends the line"},
        {ok_head + std::string(78, 'w') + "\n", 3, "78 cells"},
    };
    for (const auto& c : cases) source_test::expect_fault(parse_book_source, c.source, c.line, c.reason);
}

// Every fault of a source is reported at once, with its line, in the order of the lines; the
// faults of the source as a whole come last. A fault does not bring others after it: a chapter
// whose title is refused still holds its lines, a refused line still counts as one.
TEST(BookSource, EveryFaultWithItsLine) {
    const std::string source = "@title T#\n"              // 1
                               "@colours 1 2\n"           // 2
                               "text\n"                   // 3
                               "more text\n"              // 4: the same mistake, not said again
                               "@chapter\n"               // 5
                               "fine\n"                   // 6
                               "ends in #\n"              // 7
                               "@page_lines 50\n"         // 8
                               "@chapter Only refused\n"  // 9
                               "\xE2\x98\xBA\n"           // 10
                               "@chapter Empty\n";        // 11
    try {
        parse_book_source(source);
        FAIL() << "accepted";
    } catch (const tools::SourceError& e) {
        std::vector<int> lines;
        for (const tools::SourceFault& f : e.faults) lines.push_back(f.line);
        EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 5, 7, 8, 10, 11})) << e.what();
        EXPECT_FALSE(e.more);
        // e.line is 1, the line of the first fault.
        EXPECT_EQ(e.line, 1);
        EXPECT_NE(e.faults.back().reason.find("no lines"), std::string::npos);
    }
    try {
        parse_book_source("@title T\n@chapter A\nok\n@bogus\n");
        FAIL() << "accepted";
    } catch (const tools::SourceError& e) {
        ASSERT_EQ(e.faults.size(), 1u);
        EXPECT_EQ(e.faults[0], (tools::SourceFault{4, "unknown directive @bogus (write @@ for a line that begins with '@')"}));
    }
    try {
        // Thirty unknown directives: reading stops at max_source_faults, with the last fault on
        // that line, and more is set because faults were left out.
        parse_book_source(repeat("@bogus\n", 30)); // no @title and no @chapter either, but reading stops first
        FAIL() << "accepted";
    } catch (const tools::SourceError& e) {
        EXPECT_EQ(e.faults.size(), tools::max_source_faults);
        EXPECT_EQ(e.faults.back().line, int(tools::max_source_faults));
        EXPECT_TRUE(e.more);
    }
}

TEST(BookSource, TitleLimitsAtTheirEdges) {
    // 77 cells is the widest title accepted; 78 is refused among the cases above.
    EXPECT_NO_THROW(parse_book_source("@title " + std::string(77, 'T') + "\n@chapter A\nx\n"));
    // 97 bytes, of which ten '#' codes take no cell
    EXPECT_NO_THROW(parse_book_source("@title " + std::string(77, 'T') + repeat("#B", 10) + "\n@chapter A\nx\n"));
    // Sixty cells is the widest chapter title accepted; 61 is refused above.
    EXPECT_NO_THROW(parse_book_source("@title T\n@chapter " + std::string(60, 'c') + "\nx\n"));
    // "##" at the end is a '#' character, as in a document line.
    EXPECT_EQ(parse_book_source("@title C##\n@chapter A\nx\n").title, "C##");
}

} // namespace
