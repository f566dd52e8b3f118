// The introduction file: what the image writer puts where, and what the file check refuses.
#include "diskintro/intro_state.h"
#include "formats/intro_check.h"
#include "formats/intro_image.h"
#include "machine/program_file.h"
#include "tests/diskintro/sample_file.h"
#include "tests/shared/program_file_bytes.h"
#include "tools/book_build.h"
#include "tools/book_source.h"

namespace intro_test {
namespace {

namespace field = diskintro::field;

// Reads a little-endian 16-bit word, low byte first: the bytes 0x34, 0x12 give 0x1234.
uint16_t word_at(const Bytes& file, size_t at) { return uint16_t(file[at] | file[at + 1] << 8); }
using test::file_offset;
using test::patch;

TEST(IntroImage, HoldsTheHeaderJumpBannerStateProgramMarkerAndScript) {
    const Bytes script = sample_script();
    const Bytes file = formats::build_intro_file(script, "Moorquill Disks Tel 555-0142");
    // The image is all that follows the 64-byte header, starting with the jump at 0x40.
    const uint32_t image = uint32_t(file.size() - 64);
    EXPECT_EQ(machine::check_program_file(file), "");
    // The two header words give the bytes in the last 512-byte page and the page count rounded up:
    // a 1300-byte file gives 276 and 3.
    EXPECT_EQ(word_at(file, 0x02), file.size() % 512);
    EXPECT_EQ(word_at(file, 0x04), (file.size() + 511) / 512);
    // 0x1000 paragraphs make 64 KB, less the image in paragraphs rounded up: an image of 5000
    // bytes takes 313, leaving 3783.
    EXPECT_EQ(word_at(file, 0x0A), 0x1000 - (image + 15) / 16); // image and minimum: 64 KB
    EXPECT_EQ(word_at(file, 0x0C), 0xFFFF);
    EXPECT_EQ(file[0x40], 0xE9);
    // The displacement counts from the end of the three-byte jump at 0x43, so the state lies right
    // after the jump, and the banner is its first part.
    EXPECT_EQ(word_at(file, 0x41), diskintro::intro_state_size); // to the start-up code
    // The 28 banner characters are followed by the byte 0x1A, 29 bytes in all.
    EXPECT_EQ(std::string(file.begin() + 0x43, file.begin() + 0x43 + 29), "Moorquill Disks Tel 555-0142\x1A");
    // script_start holds an address in the loaded program, and file_offset turns it into a place
    // in the file, so the six bytes before that place are the marker.
    const uint32_t start = word_at(file, file_offset(field::script_start.offset));
    EXPECT_EQ(std::string(file.begin() + long(file_offset(start)) - 6, file.begin() + long(file_offset(start))), "SCRIPT");
    EXPECT_TRUE(std::equal(script.begin(), script.end(), file.begin() + long(file_offset(start))));
    EXPECT_EQ(file_offset(start) + script.size(), file.size()); // the script ends the image
    const uint32_t work_area = word_at(file, file_offset(field::work_area.offset));
    // The work area is the first 16-byte boundary at or past the image's end at 0x0100 + image:
    // 0x0100 + 5000 = 5256 gives 5264.
    EXPECT_EQ(work_area % 16, 0u);
    EXPECT_GE(work_area, 0x0100 + image);
    EXPECT_LT(work_area, 0x0100 + image + 16);
    EXPECT_EQ(formats::check_intro_file(file), "");
    // What the image holds in front of the script and its marker (the state and the program),
    // for the test's report.
    RecordProperty("program_bytes", int(image - script.size() - 6));
}

TEST(IntroImage, RefusesABannerThatIsNotOneShortLineAndAScriptThatDoesNotFit) {
    // 38 bytes is the longest banner taken.
    EXPECT_THROW(formats::build_intro_image(sample_script(), std::string(39, 'b')), std::length_error);
    EXPECT_NO_THROW(formats::build_intro_image(sample_script(), std::string(38, 'b')));
    EXPECT_THROW(formats::build_intro_image(sample_script(), "two\r\nlines"), std::length_error);
    // 60000 bytes and a NUL make 60,001, more than the room for a script.
    Bytes huge(60000, 'x');
    huge.push_back(0);
    try {
        formats::build_intro_image(huge);
        ADD_FAILURE() << "a script of 60,001 bytes was written";
    } catch (const std::length_error& e) {
        EXPECT_NE(std::string(e.what()).find("does not fit"), std::string::npos) << e.what();
    }
}

// The largest script that the builder takes makes the largest image that the file check
// passes, and it runs; one byte more is refused with the room.
TEST(IntroImage, TheLargestScriptPassesTheCheckAndRuns) {
    const size_t room = formats::intro_script_room();
    Bytes script = compiled({"Q"});
    // The script is filled exactly to the room, the last statement taking whatever is left: 250
    // bytes left go as 200 and 50, and 201 left go as one statement.
    while (script.size() < room) {
        const size_t left = room - script.size();
        const size_t length = left >= 202 ? 200 : left; // a statement with its NUL; none shorter than 2
        script.push_back('0');
        script.insert(script.end(), length - 2, 'x');
        script.push_back(0);
    }
    const Bytes file = formats::build_intro_file(script);
    // The full script makes an image of exactly the largest size that still leaves room for the
    // stack.
    EXPECT_EQ(file.size() - machine::program_header_size, machine::max_image_with_stack);
    EXPECT_EQ(formats::check_intro_file(file), "");
    const IntroRun run = run_intro(file, {});
    EXPECT_EQ(run.end, machine::RunEnd::terminated);
    EXPECT_EQ(run.exit_code(), 0);

    // The extra byte goes in front of the final NUL, so the last statement grows and the script
    // stays well formed, one byte over the room.
    script.insert(script.end() - 1, 'x');
    try {
        formats::build_intro_file(script);
        ADD_FAILURE() << "a script of " << script.size() << " bytes was written";
    } catch (const std::length_error& e) {
        EXPECT_NE(std::string(e.what()).find("at most " + std::to_string(room) + " fit"), std::string::npos) << e.what();
    }
}

TEST(IntroCheck, NamesTheStatementAtFault) {
    // Statements are counted from 0, so the statement after "=B" is 1.
    const struct {
        Bytes script;
        size_t statement;
        const char* reason; // part of it
    } cases[] = {
        {compiled({"=B", "NA1,2," + std::string(250, 'x'), "Q"}), 1, "has 256 bytes"},
        {compiled({"=B", "NA1,2,50%", "Q"}), 1, "'%'"},
        {compiled({"Z", "Q"}), 0, "not a statement letter"},
        {compiled({"=B", "", "Q"}), 1, "is empty"},
        {compiled({"=B", "NA1,2,x"}), formats::ScriptFault::whole_script, "no statement ends the run"},
        {Bytes{'Q', 0, '=', 'B'}, 1, "no closing NUL"},
        {compiled({"QUIT", "Y"}), 1, "not a statement letter"}, // statements after the end as well
    };
    for (const auto& c : cases) {
        const auto fault = formats::check_intro_script(c.script);
        ASSERT_TRUE(fault) << c.reason;
        EXPECT_EQ(fault->statement, c.statement) << c.reason;
        EXPECT_NE(fault->reason.find(c.reason), std::string::npos) << fault->reason;
    }
    EXPECT_FALSE(formats::check_intro_script(compiled({"NA1,2," + std::string(249, 'x'), "0", ":", "C", "O", "\\", "_", "n", "QUIT"})));
    EXPECT_FALSE(formats::check_intro_script(sample_script()));
}

// A file that is not an introduction file, or whose state or script would make the program
// write outside its page or segment or run what it cannot, is refused with the reason.
TEST(IntroCheck, RefusesFilesTheProgramCannotRun) {
    // Each case changes a copy of a file that passes, so that its one change is the fault.
    const Bytes good = intro_file(sample_script());
    ASSERT_EQ(formats::check_intro_file(good), "");
    const auto with = [&](const std::function<void(Bytes&)>& change) {
        Bytes file = good;
        change(file);
        return formats::check_intro_file(file);
    };
    // The start is read from the passing file, so patches can point just past it or into the
    // image.
    const uint16_t start = word_at(good, file_offset(field::script_start.offset));
    const struct {
        std::string fault;
        const char* expected; // part of the message
    } cases[] = {
        {formats::check_intro_file(Bytes{'h', 'e', 'l', 'l', 'o'}), "fewer than the 64"},
        {formats::check_intro_file(tools::build_book_file(tools::parse_book_source("@title T\n@chapter C\nline\n"))),
         "jump over the introduction's state"},
        {with([](Bytes& f) { f[file_offset(0x0103) + 30] = ' '; f[file_offset(0x0103) + 33] = ' '; }), "banner"},
        {with([](Bytes& f) { f[file_offset(field::break_message.offset) + 13] = '!'; }), "break_message"},
        {with([](Bytes& f) { patch(f, field::window_width, 81); }), "reaches past the 80 x 25 page"},
        {with([](Bytes& f) { patch(f, field::window_top, 1); }), "reaches past"},
        {with([](Bytes& f) { patch(f, field::window_offset, 2); }), "window_offset"},
        {with([](Bytes& f) { patch(f, field::screen_segment, 0xB800); }), "monochrome screen"},
        {with([](Bytes& f) { patch(f, field::script_start, 0x0120); }), "script_start"},
        {with([&](Bytes& f) { patch(f, field::script_start, uint16_t(start + 3)); }), "marker"},
        {with([&](Bytes& f) { patch(f, field::work_area, uint16_t(start + 16)); }), "lies over the image"},
        {with([&](Bytes& f) { patch(f, field::work_area, 0xFF00); }), "do not fit the segment"},
        {with([&](Bytes& f) { f[file_offset(start) + 10] = '%'; }), "the script's statement 2 holds the byte '%'"},
        {with([&](Bytes& f) { f[file_offset(start) + 3] = 0; }), "the script's statement 2 is empty"},
        {with([&](Bytes& f) { f.back() = 'X'; f[0x02] = uint8_t(f.size() % 512); }), "has no closing NUL"},
    };
    // The whole fault is printed next to the expected part, so a wrong reason shows what was said
    // instead.
    for (const auto& c : cases) EXPECT_NE(c.fault.find(c.expected), std::string::npos) << c.expected << ": " << c.fault;
}

} // namespace
} // namespace intro_test
