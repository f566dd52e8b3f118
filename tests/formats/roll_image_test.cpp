// Roll files as the image writer makes them (the header, every settings field, the print block
// and the document behind the code, the image limit) and the check that refuses a spoilt one.
#include <gtest/gtest.h>

#include <map>
#include <string_view>

#include "formats/book_check.h"
#include "formats/book_image.h"
#include "formats/program_file_writer.h"
#include "formats/reader_check.h"
#include "formats/reader_image.h"
#include "formats/roll_check.h"
#include "formats/roll_image.h"
#include "roll/roll_settings.h"
#include "roll/roll_texts.h"
#include "tests/roll/scenario.h"
#include "tests/shared/program_file_bytes.h"
#include "tools/book_build.h"
#include "tools/roll_build.h"

namespace roll_test {
namespace {

namespace field = roll::field;
using namespace std::string_view_literals;
using test::file_offset;
using test::padded;
using test::patch;
using test::word;

// As the tests below read it, the view addresses the image from segment offset 0x0100, where its
// first byte, the entry jump, lies.
formats::ImageView image_of(const Bytes& file) { return formats::ImageView(std::span(file).subspan(machine::program_header_size)); }
Bytes field_bytes(const Bytes& file, const SettingsField& f) {
    // The field's f.width bytes are copied out so that they compare with a Bytes value.
    const auto bytes = image_of(file).bytes(f.offset, f.offset + f.width);
    return Bytes(bytes.begin(), bytes.end());
}

// The smallest shipped roll: 4,476 bytes, its document of 2,307 bytes at 0x0939 behind 1,717
// bytes of code and print block.
TEST(RollImage, TheWorkedRollFile) {
    // The code starts at 0x0284 and the print block follows it. This length therefore puts the
    // document at 0x0939.
    const Bytes code(0x0939 - 0x0284 - roll::texts::block_size, 0x90);
    tools::RollDescription roll = test_roll(0);
    // Here 4412 image bytes minus the 0x0839 before the document leaves 2307.
    const size_t document_bytes = 4476 - 64 - (0x0939 - 0x0100);
    ASSERT_EQ(document_bytes, 2307u);
    // Each line takes its length plus a NUL. Taking at most left - 1 makes the last line use up
    // exactly what is left. From 2305: 37 lines of 60 take 2257, one of 47 takes the last 48, and
    // 38 lines are made.
    for (size_t left = document_bytes - 2; left != 0;) { // the closing line takes 2 bytes
        const size_t size = std::min<size_t>(left - 1, 60);
        roll.lines.push_back(std::string(size, 'w'));
        left -= size + 1;
    }
    const Bytes file = tools::build_roll_file(roll, code);
    ASSERT_EQ(file.size(), 4476u);
    machine::ProgramHeader header;
    ASSERT_EQ(machine::check_program_file(file, &header), "");
    EXPECT_EQ(header.last_page_bytes, 0x017C);
    EXPECT_EQ(header.pages, 9);
    EXPECT_EQ(machine::image_paragraphs(4412), 0x0114);
    EXPECT_EQ(machine::segment_minimum(4412), 0x0EEC);
    EXPECT_EQ(header.min_extra, formats::program_minimum(4412)); // reaches the screen-save buffer
    EXPECT_EQ(image_of(file).get(field::document_start), 0x0939);
    // The closing line is counted too, so 38 lines give 39.
    EXPECT_EQ(image_of(file).get(field::line_count), roll.lines.size() + 1);
    EXPECT_EQ(formats::check_roll_file(file), "");
}

TEST(RollImage, EverySettingsField) {
    tools::RollDescription roll = test_roll(3);
    roll.options.screen_shift = 8;
    const Bytes file = build_roll(roll);
    // The document start depends only on the code size, so the test works it out as the builder
    // does.
    const uint16_t start = uint16_t(formats::roll_document_start(formats::roll_reader_code().size()));
    // With screen_shift 8, each screen position (dialog_anchor, status_pos, title_pos, every arrow
    // cell) is 8 more than its unshifted value in PublisherSettingsReachTheirFields. For example,
    // 0x086E becomes 0x0876.
    const std::map<std::string, Bytes> expected = {
        {"dialog_anchor", word(0x0876)},
        {"ask_before_quit", {0}},
        {"page_lines", word(60)},
        {"printed_lines", word(0)},
        {"colours", Bytes(std::begin(colours), std::end(colours))},
        {"mono_colours", Bytes(std::begin(mono), std::end(mono))},
        {"screen_segment", word(0xB800)},
        {"screen_page", {0}},
        {"saved_cursor_shape", word(0)},
        {"status_pos", word(0x0F28 + 8)},
        {"document_start", word(start)},
        {"screen_shift", word(8)},
        {"text_rows", word(22)},
        {"frame_middle_rows", word(22)},
        {"screen_cells", word(2000)},
        {"text_width", word(78)},
        {"redraw", {5}},
        {"top_line", word(0)},
        {"line_count", word(4)},
        {"title", padded("Test Roll", 98)},
        {"title_pos", word(2 * 35 + 8)},
        {"status_text", padded(" #1\x18 \x19 PgUp PgDn Home End P#0rint #1Esc#0=quit "sv, 112)},
        {"arrow_cells", {0xA8, 0x00, 0x46, 0x01, 0x68, 0x0E, 0x06, 0x0F}},
        {"more_below", {0}},
        {"frame_chars", {0xDA, 0xC4, 0xBF, 0xB3, 0x20, 0xB3, 0xC0, 0xC4, 0xD9}},
        {"line_label", padded(" Line ", 7)},
        {"quit_box", padded("\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF\0"
                            "\xB3 #fQuit (Y/N)?#9 \xB3\0"
                            "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9\0"sv,
                            53)},
        {"display_flags", {0}},
        {"save_segment", word(0)},
        {"print_enabled", {1}},
    };
    // The loop walks the settings table itself. A field added there without an expectation fails
    // at the ASSERT_NE below.
    for (const SettingsField& f : roll::roll_settings_fields) {
        const Bytes found = field_bytes(file, f);
        // The banner's text is not fixed here, only its form.
        if (std::string(f.name) == "banner") {
            EXPECT_EQ(found.back(), 0x1B); // 37 characters of text, then 0x1B
            for (size_t i = 0; i + 1 < found.size(); ++i) EXPECT_TRUE(found[i] >= 0x20 && found[i] < 0x7F);
        } else if (std::string(f.name) != "authoring_word") { // any value: nothing reads it
            const auto it = expected.find(f.name);
            ASSERT_NE(it, expected.end()) << "no expectation for " << f.name;
            EXPECT_EQ(found, it->second) << f.name;
        }
    }
}

TEST(RollImage, PublisherSettingsReachTheirFields) {
    tools::RollDescription roll = test_roll(3);
    roll.title = "#BTwelve chars";
    // Assigning options whole brings screen_shift back to its default, which is why the positions
    // below are unshifted.
    roll.options = {.ask_before_quit = true, .print_enabled = false, .hide_line_number = true, .page_lines = 0};
    const Bytes file = build_roll(roll);
    EXPECT_EQ(field_bytes(file, field::ask_before_quit), Bytes{1});
    EXPECT_EQ(field_bytes(file, field::print_enabled), Bytes{0});
    // hide_line_number alone sets display_flags to 1.
    EXPECT_EQ(field_bytes(file, field::display_flags), Bytes{1});
    EXPECT_EQ(field_bytes(file, field::page_lines), word(0));
    EXPECT_EQ(field_bytes(file, field::colours)[4], 0x30); // the shipped table
    // Unshifted positions; a title of 12 cells ("#B" takes none) starts at column 33.
    EXPECT_EQ(field_bytes(file, field::title_pos), word(66));
    EXPECT_EQ(field_bytes(file, field::dialog_anchor), word(0x086E));
    // 0x0F28 is 3880, which is row 24, column 20 at 160 bytes a row.
    EXPECT_EQ(field_bytes(file, field::status_pos), word(0x0F28));
    EXPECT_EQ(field_bytes(file, field::arrow_cells), (Bytes{0xA0, 0x00, 0x3E, 0x01, 0x60, 0x0E, 0xFE, 0x0E}));
}

TEST(RollImage, CodePrintBlockAndDocumentLieBackToBack) {
    tools::RollDescription roll = test_roll(0);
    roll.lines = {"", "\tone", "two"};
    const Bytes file = build_roll(roll);
    const formats::ImageView image = image_of(file);
    EXPECT_EQ(image.byte(0x0100), 0xE9); // the entry jump over the settings block
    // As a near jump, E9 lands at 0x0103 + 0x0181 = 0x0284, where the code begins.
    EXPECT_EQ(image.word(0x0101), 0x0181);
    const auto code = formats::roll_reader_code();
    const auto found_code = image.bytes(0x0284, uint32_t(0x0284 + code.size()));
    EXPECT_TRUE(std::equal(code.begin(), code.end(), found_code.begin()));
    const uint32_t start = image.get(field::document_start);
    // Code, print block and document follow one another with no gap.
    EXPECT_EQ(start, 0x0284 + code.size() + roll::texts::block_size);
    const Bytes block = formats::roll_fixed_block();
    const auto found_block = image.bytes(uint32_t(start - block.size()), start);
    EXPECT_EQ(Bytes(found_block.begin(), found_block.end()), block);
    EXPECT_EQ(image.word(start - block.size()), 0);     // print_port: LPT1
    EXPECT_EQ(image.word(start - block.size() + 2), 1); // left_margin
    EXPECT_EQ(image.byte(start - block.size() + 5), 3); // print_tries
    const auto document = image.bytes(start, image.end());
    // Each line is followed by a NUL, with its tab kept. The closing 0x1A and NUL follow: 1 + 5 +
    // 4 + 2 gives 12 bytes.
    EXPECT_EQ(std::string(document.begin(), document.end()), std::string("\0\tone\0two\0\x1A\0", 12));
    // The three lines and the closing line make four.
    EXPECT_EQ(image.get(field::line_count), 4);
}

TEST(RollImage, RefusesWhatTheReaderCannotShowNamingTheLine) {
    for (const std::string& bad : {std::string("a\0b", 3), std::string(78, 'w'), std::string("end#"), std::string("x\xE0")}) {
        tools::RollDescription roll = test_roll(5);
        roll.lines[3] = bad;
        try {
            build_roll(roll);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const tools::SourceError& e) {
            EXPECT_EQ(e.line, 4);
        }
    }
    tools::RollDescription roll = test_roll(1);
    // The title field is 98 bytes and must hold a NUL, so 97 characters is the longest title.
    roll.title = std::string(98, 't');
    EXPECT_THROW(build_roll(roll), std::length_error);
    roll.title = std::string(97, 't');
    EXPECT_EQ(formats::check_roll_file(build_roll(roll)), "");
}

TEST(RollImage, ADocumentTooLargeIsRefusedWithTheLineThatPassesTheLimit) {
    // Lines of 70 bytes and a NUL; the limit leaves the stack its room below the segment's end.
    const size_t start = formats::roll_document_start(formats::roll_reader_code().size());
    // The document may end no later than the image's largest end offset with the stack's room
    // kept.
    const size_t limit = machine::load_offset + machine::max_image_with_stack;
    const size_t fitting = (limit - start - 2) / 71;
    tools::RollDescription roll = test_roll(0);
    for (size_t k = 0; k < fitting; ++k) {
        roll.lines.push_back(std::string(70, 'w'));
        // Source line numbers are offset by 10 from the index, so the error's line shows it comes
        // from source_lines and not from the position.
        roll.source_lines.push_back(int(k) + 10);
    }
    const Bytes largest = build_roll(roll);
    EXPECT_EQ(formats::check_roll_file(largest), "");
    roll.lines.push_back(std::string(70, 'w'));
    roll.source_lines.push_back(int(fitting) + 10);
    try {
        build_roll(roll);
        ADD_FAILURE() << "a roll past the limit was accepted";
    } catch (const tools::SourceError& e) {
        EXPECT_EQ(e.line, int(fitting) + 10);
        EXPECT_NE(std::string(e.what()).find("does not fit"), std::string::npos) << e.what();
    }
}

// A good file, spoilt one way at a time.
TEST(RollCheck, NamesWhatIsWrong) {
    // The 40 lines and the closing line give a line_count of 41.
    const Bytes good = build_roll(40); // line_count 41
    ASSERT_EQ(formats::check_roll_file(good), "");
    const uint16_t start = image_of(good).get(field::document_start);
    struct Spoil {
        const char* message;
        std::function<void(Bytes&)> spoil;
    };
    // Each case made with this helper writes v into field f and leaves the rest of the good file
    // as it is.
    const auto set = [](const SettingsField& f, uint16_t v) { return [&f, v](Bytes& file) { patch(file, f, v); }; };
    const Spoil cases[] = {
        {"pages", [](Bytes& f) { f.pop_back(); }},
        {"jump over the roll's settings block", [&](Bytes& f) { f[file_offset(0x0101)] = 0x80; }},
        {"title has no NUL", [&](Bytes& f) { std::fill_n(f.begin() + file_offset(field::title.offset), 98, 'x'); }},
        {"status_text has no NUL",
         [&](Bytes& f) { std::fill_n(f.begin() + file_offset(field::status_text.offset), 112, 'x'); }},
        {"quit_box does not end",
         [&](Bytes& f) { std::fill_n(f.begin() + file_offset(field::quit_box.offset) + 36, 17, 'x'); }},
        {"text_width 79", set(field::text_width, 79)},
        {"text_width 0", set(field::text_width, 0)},
        {"text_rows 23", set(field::text_rows, 23)},
        {"frame_middle_rows 0", set(field::frame_middle_rows, 0)},
        {"screen_shift 4", set(field::screen_shift, 4)},
        // The widest counter, " Line 20 ", ends on column text_width: from column 7 it starts on -1.
        {"text_width 7 puts the line counter off", set(field::text_width, 7)},
        {"status_pos 0F64h puts status_text off", set(field::status_pos, 3940)},
        {"arrow_cells[3] 0FA0h puts a scroll mark off", [&](Bytes& f) { patch(f, {field::arrow_cells.offset + 6, 2, "arrow"}, 4000); }},
        {"dialog_anchor 0258h puts the quit box, the print dialog", set(field::dialog_anchor, 600)},
        {"dialog_anchor 0F3Ch puts the quit box, the print dialog", set(field::dialog_anchor, 3900)},
        {"quit box", [&](Bytes& f) { // seven rows from row 12 pass row 24
             const std::string box = std::string("a\0", 2) + std::string("b\0c\0d\0e\0f\0g\0\0", 13);
             std::copy(box.begin(), box.end(), f.begin() + file_offset(field::quit_box.offset));
             patch(f, field::dialog_anchor, 0x086E + 9 * 160);
         }},
        {"the title puts its cells from row 0, column 2 off", [&](Bytes& f) { // blank runs of 207 cells each
             for (int i = 0; i < 20; ++i) f[file_offset(field::title.offset) + i] = i % 2 ? 0xFF : 0xE0;
         }},
        {"document_start", set(field::document_start, uint16_t(start + 0x1000))},
        {"print texts", [&](Bytes& f) { f[file_offset(start - 1)] ^= 1; }},
        {"print_port 4", [&](Bytes& f) { f[file_offset(start - roll::texts::block_size)] = 4; }},
        {"no lines", set(field::line_count, 0)},
        {"line_count is 42", set(field::line_count, 42)},
        {"line_count is 40", set(field::line_count, 40)},
        {"does not end with a NUL", [](Bytes& f) { f.back() = 'x'; }},
        // "line #": nothing behind the '#'
        {"line 3 of the document", [&](Bytes& f) { f[file_offset(start) + 19] = '#'; }},
        {"top_line 20", set(field::top_line, 20)},
    };
    for (const Spoil& s : cases) {
        Bytes file = good;
        s.spoil(file);
        EXPECT_NE(formats::check_roll_file(file).find(s.message), std::string::npos)
            << s.message << ": " << formats::check_roll_file(file);
    }
    Bytes last_window = good;
    patch(last_window, field::top_line, 19);
    EXPECT_EQ(formats::check_roll_file(last_window), "");
    Bytes narrow = good;
    patch(narrow, field::text_width, 8);
    EXPECT_EQ(formats::check_roll_file(narrow), "");
    patch(narrow, field::text_width, 7);
    // Hiding the line counter removes the only thing that width 7 could not hold.
    patch(narrow, field::display_flags, roll::hide_line_number); // no counter
    EXPECT_EQ(formats::check_roll_file(narrow), "");
}

TEST(RollCheck, ABookAndARollAreToldApart) {
    const Bytes book = tools::build_book_file([] {
        tools::BookDescription b;
        b.title = "A Book";
        b.chapters.push_back({.title = "One", .lines = {"x"}, .source_lines = {1}});
        return b;
    }());
    // Each check names the other kind instead of reporting a field.
    EXPECT_EQ(formats::check_roll_file(book), "this is a book file, not a roll file");
    EXPECT_EQ(formats::check_book_file(build_roll(3)), "this is a roll file, not a book file");
    EXPECT_EQ(formats::describe(formats::reader_kind(book)), "a book file");
    EXPECT_EQ(formats::describe(formats::reader_kind(build_roll(3))), "a roll file");
    // 100 bytes of 0x90 have no program header, so they are neither kind.
    EXPECT_EQ(formats::describe(formats::reader_kind(Bytes(100, 0x90))), "not a reader file");
}

} // namespace
} // namespace roll_test
