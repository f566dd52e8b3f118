// Book files as mkbook builds them: every settings field, the document's layout, the image
// limit, and the check that refuses a spoilt file.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "book/book_settings.h"
#include "book/book_texts.h"
#include "formats/book_check.h"
#include "formats/book_image.h"
#include "formats/program_file_writer.h"
#include "tests/shared/program_file_bytes.h"
#include "tools/book_build.h"

namespace {

namespace field = book::field;
using Bytes = std::vector<uint8_t>;
using test::file_offset;
using test::padded;
using test::patch;
using test::word;

// Where the document starts in a book file: behind the real reader code and its fixed texts.
const uint32_t doc = formats::document_start(formats::book_reader_code().size());

const std::string long_title = "One " + std::string(36, '.'); // 40 bytes
const std::string long_line(60, 'L');

// Two chapters: the first longer than the title list, which is longer than the second.
const std::string source = "@title Test Book\n"
                           "@screen_shift 8\n"
                           "@chapter " + long_title + "\n"
                           "\n"
                           "Hello   world\n" +
                           long_line + "\n"
                           "@chapter Second\n"
                           "x\n";

Bytes build(const std::string& text) {
    return tools::build_book_image(tools::parse_book_source(text));
}

Bytes field_bytes(const Bytes& image, const SettingsField& f) {
    return Bytes(image.begin() + (f.offset - 0x100), image.begin() + (f.offset - 0x100 + f.width));
}
uint16_t word_at(const Bytes& image, uint32_t load_offset) {
    return uint16_t(image[load_offset - 0x100] | image[load_offset - 0x100 + 1] << 8);
}

// Writing a word at a load offset of a program file.
void poke16(Bytes& file, uint32_t load_offset, uint16_t v) {
    file[file_offset(load_offset)] = uint8_t(v);
    file[file_offset(load_offset) + 1] = uint8_t(v >> 8);
}

TEST(BookImage, EverySettingsField) {
    const Bytes image = build(source);
    using namespace std::string_view_literals;
    // Document: the table (2 entries and a zero word), 50 bytes of titles, then texts.
    const std::map<std::string, Bytes> expected = {
        {"reserved_0129", Bytes(4, 0)},
        {"titles_offset", word(uint16_t(doc - 0x100 + 10))},
        {"texts_offset", word(uint16_t(doc - 0x100 + 10 + 50))},
        {"reserved_0131", word(0)},
        {"chapter_count", word(2)},
        {"reserved_0135", {0}},
        {"chapter_text", word(0)},
        {"save_segment", word(0)},
        {"scan_limit", word(1 + 12 + 61)},
        {"dialog_anchor", word(0x0876)},
        {"print_enabled", {1}},
        {"ask_before_quit", {0}},
        {"chapter_table_offset", word(uint16_t(doc - 0x100))},
        {"page_lines", word(60)},
        {"printed_lines", word(0)},
        {"colours", {0x16, 0x17, 0x16, 0x17, 0x30, 0x4F, 0x1E, 0x1F, 0x70, 0x74}},
        {"mono_colours", {0x07, 0x07, 0x07, 0x07, 0x70, 0x0F, 0x0F, 0x0F, 0x70, 0x70}},
        {"screen_page", {0}},
        {"screen_segment", word(0xB800)},
        {"saved_cursor_pos", word(0)},
        {"saved_cursor_shape", word(0)},
        {"display_flags", {0}},
        {"text_rows", word(22)},
        {"frame_middle_rows", word(22)},
        {"screen_cells", word(2000)},
        {"bar_width", word(72)},
        {"list_clear_width", word(68)},
        {"text_width", word(78)},
        {"index_row", word(1)},
        {"redraw", {5}},
        {"start_in_chapter", {1}},
        {"top_line", word(0)},
        {"index_top", word(0)},
        {"reserved_0178", word(1)},
        {"line_count", word(20)},
        {"book_title", padded("Test Book", 98)},
        {"title_pos", word(2 * 35 + 8)},
        {"index_status",
         padded(" #1\x18 \x19 PgUp PgDn Home End#0-scroll#1 Ret#0-select#1 Esc#0-quit "sv, 128)},
        {"index_status_pos", word(0x0F24)},
        {"scroll_status",
         padded(" #1\x1B#0 prev. chapter next #1\x1A, \x18 \x19 PgUp PgDn Home End#0-scroll#1 RET#0-index #1Esc "sv,
              148)},
        {"scroll_status_pos", word(0x0F12)},
        {"short_status", padded(" #1\x1B#0 prev. chapter next #1\x1A  RET#0-index #1Esc#0-quit "sv, 121)},
        {"short_status_pos", word(0x0F2A)},
        {"arrow_cells", {0xA8, 0x00, 0x46, 0x01, 0x68, 0x0E, 0x06, 0x0F}},
        {"more_below", {0}},
        {"frame_chars", {0xDA, 0xC4, 0xBF, 0xB3, 0x20, 0xB3, 0xC0, 0xC4, 0xD9}},
        {"chapter_label", padded("\xC4 Chapter "sv, 11)},
        {"reserved_0390", Bytes(8, 0)},
        {"line_label", padded(" Line ", 7)},
        {"subject_label", padded(" Subject: ", 11)},
        {"chapter_table_size", word(10)},
        {"reserved_03AC", Bytes(4, 0)},
        {"quit_box", padded("\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF\0"
                          "\xB3 #FQuit (Y/N)?#9 \xB3\0"
                          "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9\0"sv,
                          53)},
        {"print_scope", {0}},
        {"print_form_feed", {1}},
        {"print_port", word(0)},
        {"left_margin", word(1)},
        {"print_stop", {0}},
        {"print_tries", {3}},
        {"screen_shift", word(8)},
    };
    for (const SettingsField& f : book::book_settings_fields) {
        const Bytes found = field_bytes(image, f);
        if (std::string(f.name) == "banner") {
            EXPECT_EQ(found.back(), 0x1B); // 37 characters of text, then 0x1B
            for (size_t i = 0; i + 1 < found.size(); ++i) EXPECT_TRUE(found[i] >= 0x20 && found[i] < 0x7F);
        } else if (std::string(f.name) == "authoring_word") {
            continue; // any value: nothing reads it
        } else {
            const auto it = expected.find(f.name);
            ASSERT_NE(it, expected.end()) << "no expectation for " << f.name;
            EXPECT_EQ(found, it->second) << f.name;
        }
    }
}

TEST(BookImage, PublisherSettingsReachTheirFields) {
    const Bytes image = build("@title Twelve chars\n"
                              "@colours 16 7A 16 17 30 4F 1E 1F 70 74\n"
                              "@mono_colours 07 78 07 07 70 0F 0F 0F 70 70\n"
                              "@ask_before_quit yes\n@print_enabled no\n@hide_line_number yes\n"
                              "@hide_chapter_numbers yes\n@open_on_index yes\n@page_lines 66\n"
                              "@chapter A\nx\n");
    EXPECT_EQ(image[field::colours.offset - 0x100 + 1], 0x7A);
    EXPECT_EQ(image[field::mono_colours.offset - 0x100 + 1], 0x78);
    EXPECT_EQ(field_bytes(image, field::ask_before_quit), Bytes{1});
    EXPECT_EQ(field_bytes(image, field::print_enabled), Bytes{0});
    EXPECT_EQ(field_bytes(image, field::display_flags), Bytes{3});
    EXPECT_EQ(field_bytes(image, field::start_in_chapter), Bytes{0});
    EXPECT_EQ(field_bytes(image, field::page_lines), word(66));
    // Unshifted positions; a title of 12 cells starts at column floor(67 / 2) = 33.
    EXPECT_EQ(field_bytes(image, field::title_pos), word(66));
    EXPECT_EQ(field_bytes(image, field::dialog_anchor), word(0x086E));
    EXPECT_EQ(field_bytes(image, field::index_status_pos), word(0x0F1C));
    EXPECT_EQ(field_bytes(image, field::scroll_status_pos), word(0x0F0A));
    EXPECT_EQ(field_bytes(image, field::short_status_pos), word(0x0F22));
    EXPECT_EQ(field_bytes(image, field::arrow_cells), (Bytes{0xA0, 0x00, 0x3E, 0x01, 0x60, 0x0E, 0xFE, 0x0E}));
    // One chapter: a table of 6 bytes.
    EXPECT_EQ(field_bytes(image, field::chapter_table_size), word(6));
    EXPECT_EQ(field_bytes(image, field::titles_offset), word(uint16_t(doc - 0x100 + 6)));
}

TEST(BookImage, TitleCodesTakeNoCellWhenCentred) {
    // "#BBold" takes 4 cells: column floor(75 / 2) = 37.
    EXPECT_EQ(field_bytes(build("@title #BBold\n@chapter A\nx\n"), field::title_pos), word(74));
}

TEST(BookImage, DocumentPartsLieBackToBack) {
    const Bytes image = build(source);
    EXPECT_EQ(image[0], 0xE9); // the entry jump over the settings block
    EXPECT_EQ(word_at(image, 0x0101), 0x02EC);
    // The reader's code, zeros, and its fixed texts, which end where the document begins, on
    // the first paragraph that leaves them room.
    const auto code = formats::book_reader_code();
    const Bytes texts = formats::reader_fixed_texts();
    ASSERT_EQ(texts.size(), book::texts::block_size);
    const size_t texts_at = doc - texts.size();
    EXPECT_EQ(doc % 16, 0u);
    EXPECT_GE(texts_at, 0x03EF + code.size());
    EXPECT_LT(texts_at, 0x03EF + code.size() + 16);
    EXPECT_TRUE(std::equal(code.begin(), code.end(), image.begin() + 0x03EF - 0x100));
    EXPECT_TRUE(std::all_of(image.begin() + 0x03EF - 0x100 + code.size(), image.begin() + (texts_at - 0x100),
                            [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::equal(texts.begin(), texts.end(), image.begin() + (texts_at - 0x100)));

    // Chapter table: offsets from the texts' base and line counts (the last counts its 0x1A line).
    EXPECT_EQ(word_at(image, doc), 0);
    EXPECT_EQ(word_at(image, doc + 2), 3);
    EXPECT_EQ(word_at(image, doc + 4), 1 + 12 + 61);
    EXPECT_EQ(word_at(image, doc + 6), 2);
    EXPECT_EQ(word_at(image, doc + 8), 0); // closing word
    const std::string titles = " " + long_title + std::string(1, '\0') + " Second" + std::string(1, '\0');
    EXPECT_EQ(std::string(image.begin() + doc + 10 - 0x100, image.begin() + doc + 10 - 0x100 + titles.size()), titles);
    const std::string document = std::string(1, '\0') + "Hello\xE3world" + std::string(1, '\0') + long_line +
                                 std::string(1, '\0') + "x" + std::string(1, '\0') + "\x1A" + std::string(1, '\0');
    EXPECT_EQ(std::string(image.end() - document.size(), image.end()), document);
    EXPECT_EQ(image.size(), doc + 10 - 0x100 + titles.size() + document.size());
}

TEST(BookImage, ReaderCodeMovesTheDocument) {
    const auto book = tools::parse_book_source(source);
    const Bytes code(0x1234, 0xCC);
    const Bytes image = tools::build_book_image(book, code);
    const uint16_t table = uint16_t((0x03EF + code.size() + book::texts::block_size + 15) / 16 * 16);
    EXPECT_EQ(field_bytes(image, field::chapter_table_offset), word(uint16_t(table - 0x100)));
    EXPECT_EQ(field_bytes(image, field::titles_offset), word(uint16_t(table - 0x100 + 10)));
    EXPECT_TRUE(std::equal(code.begin(), code.end(), image.begin() + 0x03EF - 0x100));
    EXPECT_EQ(formats::check_book_file(formats::make_program_file(image)), "");
}

// The largest image that leaves the stack its reserve is built; one byte more is refused,
// naming the source line that passes the limit.
TEST(BookImage, ImageLimit) {
    const std::string head = "@title Big\n@chapter A\n";
    std::string body = "first\n";
    const auto size_with = [&](const std::string& extra) { return build(head + body + extra).size(); };
    // Full lines of 78 bytes (77 and a NUL), then a last line that takes what is left.
    const size_t full_lines = (machine::max_image_with_stack - size_with("") - 1) / 78;
    for (size_t i = 0; i < full_lines; ++i) body += std::string(77, 'x') + "\n";
    const int lines = 1 + int(full_lines);
    const size_t room = machine::max_image_with_stack - size_with("");
    const std::string last(room - 1, 'y');
    EXPECT_EQ(size_with(last + "\n"), machine::max_image_with_stack);
    EXPECT_EQ(formats::check_book_file(formats::make_program_file(build(head + body + last + "\n"))), "");
    try {
        build(head + body + last + "y\n");
        ADD_FAILURE() << "an image one byte too large was built";
    } catch (const tools::SourceError& e) {
        EXPECT_EQ(e.line, 2 + lines + 1);
        EXPECT_NE(std::string(e.what()).find("768 bytes for the stack"), std::string::npos) << e.what();
    }
}

// A good file, spoilt one way at a time: the check names what the reader would trip over.
TEST(BookCheck, RefusesWhatTheReaderCannotRun) {
    const Bytes good = formats::make_program_file(build(source));
    ASSERT_EQ(formats::check_book_file(good), "");
    const uint32_t texts = doc + 10 + 50;
    const struct {
        const char* what;
        std::function<void(Bytes&)> spoil;
        const char* message;
    } cases[] = {
        {"no jump", [&](Bytes& f) { f[file_offset(0x100)] = 0x90; }, "jump"},
        {"no chapters", [&](Bytes& f) { poke16(f, field::chapter_count.offset, 0); }, "no chapters"},
        {"document moved", [&](Bytes& f) { poke16(f, field::chapter_table_offset.offset, uint16_t(doc - 0x100 + 1)); },
         "fixed texts"},
        {"document outside", [&](Bytes& f) { poke16(f, field::chapter_table_offset.offset, 0xF000); },
         "outside the image"},
        {"titles outside", [&](Bytes& f) { poke16(f, field::titles_offset.offset, 0x0000); }, "title list"},
        {"texts outside", [&](Bytes& f) { poke16(f, field::texts_offset.offset, 0xF000); }, "texts_offset"},
        {"entry outside", [&](Bytes& f) { poke16(f, doc + 4, 0x8000); }, "chapter 2 leads to"},
        {"count too high", [&](Bytes& f) { poke16(f, doc + 2, 4); }, "chapter 1 counts 4 lines, but its text holds 3"},
        {"count too low", [&](Bytes& f) { poke16(f, doc + 6, 1); }, "chapter 2 counts 1 lines, but its text holds 2"},
        {"count zero", [&](Bytes& f) { poke16(f, doc + 6, 0); }, "line count of 0"},
        {"texts base moved", [&](Bytes& f) { poke16(f, field::texts_offset.offset, uint16_t(texts - 0x100 + 1)); },
         "the text of chapter 1 does not end with a NUL"},
        {"title list beyond budget", [&](Bytes& f) { poke16(f, field::scan_limit.offset, 49); }, "title list has 50"},
        {"chapter beyond budget", [&](Bytes& f) { poke16(f, field::scan_limit.offset, 73); },
         "chapter 1 has 74 bytes"},
        {"book title without NUL",
         [&](Bytes& f) { std::fill_n(f.begin() + file_offset(field::book_title.offset), 98, 'T'); },
         "book_title"},
        {"quit box without end",
         [&](Bytes& f) { std::fill_n(f.begin() + file_offset(field::quit_box.offset), 53, 'q'); },
         "quit_box"},
        {"line ends in '#'", [&](Bytes& f) { f[f.size() - 4] = '#'; }, "chapter 2, line 1: a '#' ends the line"},
        {"line ends in E0h", [&](Bytes& f) { f[f.size() - 4] = char(0xE0); }, "chapter 2, line 1: a blank run"},
        {"line too wide", [&](Bytes& f) { f[file_offset(texts + 6)] = char(0xE0); f[file_offset(texts + 7)] = 'z'; },
         "chapter 1, line 2: the line takes"},
    };
    for (const auto& c : cases) {
        Bytes file = good;
        c.spoil(file);
        const std::string fault = formats::check_book_file(file);
        EXPECT_NE(fault.find(c.message), std::string::npos) << c.what << ": " << fault;
    }
    // Bytes behind the last chapter's last line are a line it does not count.
    Bytes image = build(source);
    image.push_back(0);
    EXPECT_NE(formats::check_book_file(formats::make_program_file(image)).find("chapter 2 counts 2 lines, but its text holds 3"),
              std::string::npos);
    // A title that runs on into the next one is wider than an index row.
    Bytes wide = formats::make_program_file(build("@title T\n@chapter " + std::string(60, 'a') +
                                                   "\nx\n@chapter " + std::string(60, 'b') + "\nx\n"));
    ASSERT_EQ(formats::check_book_file(wide), "");
    wide[file_offset(doc + 10 + 61)] = 'x';
    EXPECT_NE(formats::check_book_file(wide).find("the title of chapter 1 has 123 bytes"), std::string::npos)
        << formats::check_book_file(wide);
    // The program file check comes first.
    EXPECT_NE(formats::check_book_file(Bytes(good.begin(), good.begin() + 10)).find("64"), std::string::npos);
}

// Start-up settings of a book of five chapters and an index list of three rows: the reader's
// cursor moves and print dialog keep them in range and rely on them being in range from the
// start. An empty message: the file passes.
TEST(BookCheck, StartUpSettingsInTheRangesTheReaderKeeps) {
    Bytes five = formats::make_program_file(build("@title T\n@chapter A\na\n@chapter B\nb\n@chapter C\nc\n"
                                                  "@chapter D\nd\n@chapter E\ne\n"));
    patch(five, field::text_rows, 3);
    ASSERT_EQ(formats::check_book_file(five), "");
    const struct {
        const char* what;
        std::vector<std::pair<SettingsField, uint16_t>> settings;
        const char* message;
    } cases[] = {
        {"cursor on the last chapter, on the list's last row", {{field::index_top, 2}, {field::index_row, 3}}, ""},
        {"list from the last chapter", {{field::index_top, 4}, {field::index_row, 1}}, ""},
        {"list from past the last chapter", {{field::index_top, 5}},
         "index_top 5 puts the index list's first row past the last chapter (chapter_count 5)"},
        {"list from far past, wrapping in 16 bits", {{field::index_top, 0xFFFF}, {field::index_row, 2}},
         "index_top 65535 puts"},
        {"cursor above the list", {{field::index_row, 0}}, "index_row 0 is not a row of the index list (1 to text_rows, 3)"},
        {"cursor below the list", {{field::index_row, 4}}, "index_row 4 is not a row of the index list"},
        {"cursor past the last chapter", {{field::index_top, 3}, {field::index_row, 3}},
         "index_top 3 and index_row 3 put the index cursor on chapter 6 of 5"},
        {"no rows", {{field::text_rows, 0}}, "text_rows 0 is outside 1 to 22"},
        {"COM2", {{field::print_port, 3}}, ""},
        {"no such port", {{field::print_port, 4}}, "print_port 4 names no port (0 LPT1 to 3 COM2)"},
        {"all chapters", {{field::print_scope, 1}}, ""},
        {"scope of neither", {{field::print_scope, 2}}, "print_scope 2 is neither 0 (this chapter) nor 1 (all chapters)"},
        {"no form feeds", {{field::print_form_feed, 0}}, ""},
        {"form feeds of neither", {{field::print_form_feed, 0xFF}}, "print_form_feed 255 is neither 0 (no) nor 1 (yes)"},
    };
    for (const auto& c : cases) {
        Bytes file = five;
        for (const auto& [f, v] : c.settings) patch(file, f, v);
        const std::string fault = formats::check_book_file(file);
        if (*c.message == 0)
            EXPECT_EQ(fault, "") << c.what;
        else
            EXPECT_NE(fault.find(c.message), std::string::npos) << c.what << ": " << fault;
    }
}

// The screen geometry of the settings block: the views stay on the 80 x 25 page and the saved
// screen in its buffer. The shipped values pass (the fixture), and so do the bounds themselves.
TEST(BookCheck, ScreenGeometryStaysOnThePage) {
    const Bytes good = formats::make_program_file(build("@title T\n@chapter A\na\n"));
    const struct {
        SettingsField field;
        uint16_t value;
        const char* message;
    } cases[] = {
        {field::text_width, 78, ""},
        {field::text_width, 79, "text_width 79 is outside 1 to 78"},
        {field::text_width, 0, "text_width 0 is outside 1 to 78"},
        {field::text_rows, 22, ""},
        {field::text_rows, 0xFFFF, "text_rows 65535 is outside 1 to 22"},
        {field::frame_middle_rows, 0, "frame_middle_rows 0 is outside 1 to 22"},
        {field::frame_middle_rows, 23, "frame_middle_rows 23 is outside"},
        {field::bar_width, 76, ""},
        {field::bar_width, 77, "bar_width 77 is outside 0 to 76"},
        {field::list_clear_width, 78, "list_clear_width 78 is outside 0 to 77"},
        {field::screen_cells, 2000, ""},
        {field::screen_cells, 2001, "screen_cells 2001 is outside 0 to 2000"},
        {field::screen_shift, 8, ""},
        {field::screen_shift, 4, "screen_shift 4 is neither 0 nor 8"},
    };
    for (const auto& c : cases) {
        Bytes file = good;
        patch(file, c.field, c.value);
        const std::string fault = formats::check_book_file(file);
        if (*c.message == 0)
            EXPECT_EQ(fault, "") << c.field.name << " " << c.value;
        else
            EXPECT_NE(fault.find(c.message), std::string::npos) << c.field.name << " " << c.value << ": " << fault;
    }
}

} // namespace

namespace {

// Stored positions: every cell the reader writes from one, its own offsets added, lies on the
// 80 x 25 page, or the file is refused naming the field. The fixture's title takes 9 cells,
// index_status 51, and the print dialog's blank area reaches from 664 bytes before the anchor
// to 508 behind it.
TEST(BookCheck, StoredPositionsKeepEveryWriteOnThePage) {
    const Bytes good = formats::make_program_file(build("@title Test Book\n@chapter A\na\n"));
    const struct {
        std::vector<std::pair<SettingsField, uint16_t>> settings;
        const char* message;
    } cases[] = {
        {{{field::title_pos, 0xFFFF}}, "title_pos FFFFh puts the book title on the index off the 80 x 25 page"},
        {{{field::title_pos, 4000 - 18}}, ""}, // the title's last cell is the page's last
        {{{field::title_pos, 4000 - 17}}, "title_pos 0F8Fh puts"},
        {{{field::index_status_pos, 0xFFFF}}, "index_status_pos FFFFh puts index_status off"},
        {{{field::index_status_pos, 4000 - 102}}, ""},
        {{{field::index_status_pos, 4000 - 100}}, "index_status_pos 0F3Ch puts"},
        {{{field::scroll_status_pos, 0xFFFE}}, "scroll_status_pos FFFEh puts"},
        {{{field::short_status_pos, 3999}}, "short_status_pos 0F9Fh puts"},
        {{{field::arrow_cells, 3998}}, ""},
        {{{field::arrow_cells, 4000}}, "arrow_cells[0] 0FA0h puts a scroll mark off"},
        {{{SettingsField{uint16_t(field::arrow_cells.offset + 6), 2, "arrow 3"}, 0xFFFF}}, "arrow_cells[3] FFFFh"},
        {{{field::dialog_anchor, 664}}, ""},
        {{{field::dialog_anchor, 662}}, "dialog_anchor 0296h puts the quit box, the print dialog or a printing box off"},
        {{{field::dialog_anchor, 0xFFFF}}, "dialog_anchor FFFFh puts"},
        {{{field::dialog_anchor, 4000 - 508}}, ""},
        {{{field::dialog_anchor, 4000 - 506}}, "dialog_anchor 0DA6h puts"},
        // The position text, leftwards from column text_width: a blank, "1", " Line ", and
        // from 5 cells left of the label's last cell, a blank, "1" and the chapter label of
        // 10 cells: 18 cells in all, 11 without the line number.
        {{{field::text_width, 18}}, ""},
        {{{field::text_width, 17}}, "text_width 17 puts the position text (chapter and line numbers) off"},
        {{{field::text_width, 11}, {field::display_flags, book::hide_line_number}}, ""},
        {{{field::text_width, 10}, {field::display_flags, book::hide_line_number}}, "text_width 10 puts"},
        {{{field::text_width, 1}, {field::display_flags, book::hide_line_number | book::hide_chapter_numbers}}, ""},
    };
    for (const auto& c : cases) {
        Bytes file = good;
        std::string what;
        for (const auto& [f, v] : c.settings) {
            patch(file, f, v);
            what += std::string(f.name) + " " + std::to_string(v) + " ";
        }
        const std::string fault = formats::check_book_file(file);
        if (*c.message == 0)
            EXPECT_EQ(fault, "") << what;
        else
            EXPECT_NE(fault.find(c.message), std::string::npos) << what << ": " << fault;
    }
}

} // namespace
