// Reading a roll source: settings, the document behind them, and the sources mkroll refuses.
#include "tests/tools/source_fault.h"
#include "tools/roll_source.h"

namespace {

using tools::parse_roll_source;

// A source with `lines` document lines "line k" behind the title line and `head`.
std::string roll_source(int lines, const std::string& head = "@title T\n") {
    std::string source = head;
    for (int k = 1; k <= lines; ++k) source += "line " + std::to_string(k) + "\n";
    return source;
}

TEST(RollSource, ReadsTitleSettingsAndTheDocument) {
    const auto roll = parse_roll_source(
        "\xEF\xBB\xBF@title The ~E1Roll\r\n"
        "\n"
        "@colours 16 17 16 17 30 4f 1E 1F 70 7C\n"
        "@mono_colours 7 7 7 7 70 F F F 70 78\n"
        "  \n"
        "@screen_shift 8\n"
        "@ask_before_quit yes\n"
        "@print_enabled no\n"
        "@hide_line_number yes\n"
        "@page_lines 0\n"
        "\n"                      // 11: line 0 of the document
        "@@ at the start\n"
        "  indented     and #Bbright\n"
        "\n");                    // 14: the line before the closing line
    EXPECT_EQ(roll.title, "The ~E1Roll");
    const auto& o = roll.options;
    EXPECT_EQ(o.colours[9], 0x7C);
    EXPECT_EQ(o.mono_colours[9], 0x78);
    EXPECT_EQ(o.screen_shift, 8);
    EXPECT_TRUE(o.ask_before_quit);
    EXPECT_FALSE(o.print_enabled);
    EXPECT_TRUE(o.hide_line_number);
    EXPECT_EQ(o.page_lines, 0); // a form feed after every line
    EXPECT_EQ(roll.lines, (std::vector<std::string>{"", "@ at the start", "  indented\xE5" "and #Bbright", ""}));
    EXPECT_EQ(roll.source_lines, (std::vector<int>{11, 12, 13, 14}));
    // Without settings the document begins right behind the title; the defaults are the shipped ones.
    const auto plain = parse_roll_source("@title T\ntext\n");
    EXPECT_EQ(plain.lines, std::vector<std::string>{"text"});
    EXPECT_EQ(plain.options.page_lines, 60);
    EXPECT_EQ(plain.options.colours, formats::ReaderOptions().colours);
}

TEST(RollSource, Refusals) {
    const struct {
        std::string source;
        int line;
        std::string reason;
    } cases[] = {
        {"text\n", 0, "no @title"},
        {"@title T\n", 0, "no document"},
        {"@title T\n\n@colours 1 2\n", 3, "ten hexadecimal attribute bytes"},
        {"@title T\n@colour 1 2\nx\n", 2, "unknown directive @colour"},
        {"@title T\n@open_on_index yes\nx\n", 2, "@open_on_index is a setting of a book; a roll has none"},
        {"@title T\n@hide_chapter_numbers no\nx\n", 2, "a setting of a book"},
        {"@title T\n@chapter One\nx\n", 2, "@chapter belongs in a book's source"},
        {"@title T\nx\n@chapter One\n", 3, "@chapter belongs in a book's source"},
        {"@title T\n\nx\n@page_lines 50\n", 4, "@page_lines must stand before the document, which begins on line 2"},
        {"@title T\nx\n@title U\n", 3, "must stand before the document"},
        {"@title T\nx\n@include y\n", 3, "unknown directive @include"},
        {"@title T\n@title U\nx\n", 2, "given twice (first on line 1)"},
        {"@title T\n@page_lines 65536\nx\n", 2, "0 to 65535"},
        {"@title T\n@page_lines -1\nx\n", 2, "0 to 65535"},
        {"@title T\n@screen_shift 4\nx\n", 2, "0 or 8"},
        {"@title T\n@print_enabled maybe\nx\n", 2, "yes or no"},
        {"@title\nx\n", 1, "title is empty"},
        {"@title A#\nx\n", 1, "'#' ends the title"},
        {"@title A\xCF\x80\nx\n", 1, "E3h"},
        {"@title " + std::string(98, 'T') + "\nx\n", 1, "field holds 97"},
        {"@title T\nx\nbroken #\n", 3, "'#' ends the line"},
        {"@title T\n" + std::string(78, 'w') + "\n", 2, "78 cells"},
        {"@title T\nsmile \xE2\x98\xBA\n", 2, "no form"},
    };
    for (const auto& c : cases) source_test::expect_fault(parse_roll_source, c.source, c.line, c.reason);
}

// Every fault at once, in the order of the lines, the faults of the whole source last; a
// refused line still counts as a line of the document.
TEST(RollSource, EveryFaultWithItsLine) {
    const std::string source = "@colours 1 2\n"      // 1
                               "@open_on_index yes\n" // 2
                               "\n"                   // 3: line 0
                               "fine\n"               // 4
                               "ends in #\n"          // 5
                               "@page_lines 50\n"     // 6
                               "\xE2\x98\xBA\n";      // 7
    try {
        parse_roll_source(source);
        FAIL() << "accepted";
    } catch (const tools::SourceError& e) {
        std::vector<int> lines;
        for (const tools::SourceFault& f : e.faults) lines.push_back(f.line);
        EXPECT_EQ(lines, (std::vector<int>{1, 2, 5, 6, 7, 0})) << e.what();
        EXPECT_EQ(e.faults.back().reason, "the roll has no @title");
    }
}

// The title is drawn from column 2 of the top border with no limit of its own: it must end before
// the frame's corner, and when the line counter shows, before the widest counter the document
// needs (" Line N " ends on column 78).
TEST(RollSource, TheTitleStaysClearOfTheCornerAndTheCounter) {
    const struct {
        int lines;         // document lines: the counter shows from 22 on (line_count 23)
        std::string head;  // settings behind the title
        unsigned max_cells;
    } cases[] = {
        {21, "", 77},                          // the document fits the window: no counter
        {22, "", 77 - 8},                      // the counter goes up to "Line 2"
        {29, "", 77 - 8},                      // line_count 30: up to "Line 9"
        {30, "", 77 - 9},                      // line_count 31: up to "Line 10"
        {120, "", 77 - 10},                    // line_count 121: up to "Line 100"
        {120, "@hide_line_number yes\n", 77},  // no counter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines " + c.head);
        const auto title = [&](unsigned cells) {
            // Codes take no cell: a '#' code and a '~' code around the text.
            return "@title #B" + std::string(cells - 1, 'T') + "~E1T\n" + c.head;
        };
        const auto roll = parse_roll_source(roll_source(c.lines, title(c.max_cells)));
        EXPECT_EQ(tools::max_roll_title_cells(roll), c.max_cells);
        try {
            parse_roll_source(roll_source(c.lines, title(c.max_cells + 1)));
            ADD_FAILURE() << "accepted a title of " << c.max_cells + 1 << " cells";
        } catch (const tools::SourceError& e) {
            EXPECT_EQ(e.line, 1);
            EXPECT_NE(std::string(e.what()).find("the title takes " + std::to_string(c.max_cells + 1) + " cells"),
                      std::string::npos)
                << e.what();
        }
    }
}

} // namespace
