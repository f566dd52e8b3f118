// The mkroll command and the sample roll it builds.
#include "tests/tools/builder_command.h"

#include "formats/reader_check.h"
#include "formats/roll_check.h"
#include "formats/roll_image.h"
#include "machine/program_file.h"
#include "roll/roll_settings.h"
#include "tools/roll_build.h"
#include "tools/roll_source.h"

namespace {

using namespace builder_test;

class MkrollCommand : public BuilderCommand {
protected:
    Outcome mkroll(const std::string& arguments) { return run(MKROLL, arguments); }
};

TEST_F(MkrollCommand, WritesTheRollFile) {
    const std::string text = "@title Small\n@page_lines 0\n\nline\n\n";
    write_source(text, "roll.txt");
    const Outcome run = mkroll("roll.txt -o small.exe");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(read_file(dir / "small.exe"), tools::build_roll_file(tools::parse_roll_source(text)));
    EXPECT_EQ(formats::check_roll_file(read_file(dir / "small.exe")), "");
    EXPECT_EQ(files_in_dir(), 2u); // the source and the roll: no temporary file is left
}

// Every fault of the source, each with its line; an older output file stays as it was.
TEST_F(MkrollCommand, RefusalNamesEveryFaultWithItsLineAndWritesNothing) {
    write_source("@title Small#\n@open_on_index yes\n\nfine\nends in #\n@page_lines 5\n", "roll.txt");
    write_source("older", "small.exe");
    const Outcome run = mkroll("roll.txt -o small.exe");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "roll.txt:1: a '#' ends the title; write ## for a '#' character\n"
                       "roll.txt:2: @open_on_index is a setting of a book; a roll has none\n"
                       "roll.txt:5: a '#' ends the line; write ## for a '#' character\n"
                       "roll.txt:6: @page_lines must stand before the document, which begins on line 3 "
                       "(write @@ for a line that begins with '@')\n");
    EXPECT_EQ(read_text(dir / "small.exe"), "older");
    EXPECT_EQ(files_in_dir(), 2u);
}

// The document must leave the stack its room in the segment: the line that passes the limit is
// named, and nothing is written.
TEST_F(MkrollCommand, ADocumentTooLargeNamesTheLineThatPassesTheLimit) {
    const size_t start = formats::roll_document_start(formats::roll_reader_code().size());
    const size_t limit = machine::load_offset + machine::max_image_with_stack;
    const size_t fitting = (limit - start - 2) / 71; // lines of 70 bytes and a NUL, then the closing line
    std::string text = "@title Large\n";
    for (size_t k = 0; k <= fitting; ++k) text += std::string(70, 'w') + "\n";
    write_source(text, "roll.txt");
    const Outcome run = mkroll("roll.txt -o large.exe");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("roll.txt:" + std::to_string(fitting + 2) + ": the roll does not fit", 0), 0u) << run.err;
    EXPECT_FALSE(fs::exists(dir / "large.exe"));
    EXPECT_EQ(files_in_dir(), 1u);
}

// The bundled roll: a good roll of 80 to 150 lines, laid out as publishers lay rolls out (line 0
// and the line before the closing line empty), with markup and a table of box lines.
TEST(SampleRoll, ReadmeIsAGoodRoll) {
    const Bytes file = read_file(SAMPLE_ROLL);
    ASSERT_EQ(formats::check_roll_file(file), "");
    const formats::ImageView image(std::span<const uint8_t>(file).subspan(machine::program_header_size));
    const uint16_t count = image.get(roll::field::line_count);
    EXPECT_GE(count, 80);
    EXPECT_LE(count, 150);
    std::vector<std::string> lines;
    for (uint32_t p = image.get(roll::field::document_start); p < image.end();) {
        const uint32_t length = *image.string_length(p, image.end());
        const auto bytes = image.bytes(p, p + length);
        lines.emplace_back(bytes.begin(), bytes.end());
        p += length + 1;
    }
    ASSERT_EQ(lines.size(), count);
    EXPECT_EQ(lines.front(), "");
    EXPECT_EQ(lines[count - 2], "");
    EXPECT_EQ(lines.back(), "\x1A");
    const auto holds = [&](const std::string& bytes) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(bytes) != std::string::npos; });
    };
    EXPECT_TRUE(holds("#B"));
    EXPECT_TRUE(holds("~E1"));
    for (const char* box : {"\xDA\xC4", "\xC2", "\xB3", "\xC3\xC4", "\xC5", "\xC0\xC4", "\xC1", "\xD9"}) EXPECT_TRUE(holds(box)) << box;
    for (const char* words : {"mkbook", "mkroll", "mkintro", "--engine", "--keys", "diskintro"}) EXPECT_TRUE(holds(words)) << words;
}

} // namespace
