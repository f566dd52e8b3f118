// The mkbook command and the sample book it builds.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "book/book_settings.h"
#include "tools/book_check.h"
#include "tools/book_image.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct Outcome {
    int status;
    std::string output;
};

Outcome mkbook(const std::string& arguments) {
    const std::string command = std::string(MKBOOK) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    return {pclose(pipe), output};
}

class MkbookCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("mkbook_test_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write_source(const std::string& text) {
        std::ofstream(dir / "book.txt", std::ios::binary) << text;
        return (dir / "book.txt").string();
    }
    size_t files_in_dir() const { return size_t(std::distance(fs::directory_iterator(dir), {})); }
    fs::path dir;
};

TEST_F(MkbookCommand, WritesTheBookFile) {
    const std::string text = "@title Small\n@chapter One\nline\n";
    const std::string source = write_source(text);
    const Outcome run = mkbook(source + " -o " + (dir / "small.exe").string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(read_file(dir / "small.exe"),
              tools::build_book_file(tools::parse_book_source(text)));
    EXPECT_EQ(files_in_dir(), 2u); // the source and the book: no temporary file is left
}

TEST_F(MkbookCommand, RefusalNamesTheLineAndWritesNothing) {
    const std::string source = write_source("@title Small\n@chapter One\nfine\nends in #\n");
    const Outcome run = mkbook(source + " -o " + (dir / "small.exe").string());
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.output, source + ":4: a '#' ends the line; write ## for a '#' character\n");
    EXPECT_EQ(files_in_dir(), 1u);
}

TEST_F(MkbookCommand, UsageAndUnreadableSource) {
    EXPECT_NE(mkbook("").status, 0);
    EXPECT_NE(mkbook(write_source("@title T\n@chapter A\nx\n")).output.find("usage"), std::string::npos);
    const Outcome run = mkbook((dir / "missing.txt").string() + " -o " + (dir / "out.exe").string());
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("cannot read"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir / "out.exe"));
}

// The bundled guide: a book the reader accepts, with at least six chapters, one longer than the
// window and one that fits it.
TEST(SampleBook, GuideIsAGoodBook) {
    const Bytes file = read_file(GUIDE_BOOK);
    ASSERT_EQ(tools::check_book_file(file), "");
    const auto word = [&](uint32_t load_offset) {
        const size_t at = load_offset - 0x100 + 64;
        return uint16_t(file[at] | file[at + 1] << 8);
    };
    const uint16_t chapters = word(book::field::chapter_count.offset);
    EXPECT_GE(chapters, 6);
    bool long_chapter = false, short_chapter = false;
    for (uint16_t k = 0; k < chapters; ++k) {
        const uint16_t lines = word(word(book::field::chapter_table_offset.offset) + 0x100 + 4 * k + 2);
        long_chapter |= lines > 22;
        short_chapter |= lines <= 22;
    }
    EXPECT_TRUE(long_chapter);
    EXPECT_TRUE(short_chapter);
}

// The guide as DOS sees it: the header read field by field, the entry jump over the settings
// block into the reader's start-up code, the code, and the document behind it.
TEST(SampleBook, GuideIsADosProgram) {
    const Bytes file = read_file(GUIDE_BOOK);
    const auto header = [&](size_t at) { return uint16_t(file[at] | file[at + 1] << 8); };
    const size_t image_size = file.size() - 64;
    EXPECT_EQ(file[0], 'M');
    EXPECT_EQ(file[1], 'Z');
    EXPECT_EQ(header(0x02), file.size() % 512);
    EXPECT_EQ(header(0x04), (file.size() + 511) / 512);
    EXPECT_EQ(header(0x06), 0);      // no relocations
    EXPECT_EQ(header(0x08), 4);      // a header of 64 bytes
    EXPECT_GE(header(0x0A), 0x1000 - (image_size + 15) / 16); // image and minimum: at least 64 KB
    EXPECT_EQ(header(0x0C), 0xFFFF);
    EXPECT_EQ(header(0x0E), 0xFFF0); // SS: the program segment
    EXPECT_EQ(header(0x10), 0xFFFE);
    EXPECT_EQ(header(0x14), 0x0100); // CS:IP: the image's first byte
    EXPECT_EQ(header(0x16), 0xFFF0);

    // Load offset x lies at file offset x - 0100h + 40h.
    const auto at = [&](uint32_t load_offset) { return file.begin() + (load_offset - 0x100 + 64); };
    const auto word = [&](uint32_t load_offset) { return uint16_t(at(load_offset)[0] | at(load_offset)[1] << 8); };
    EXPECT_EQ(*at(0x0100), 0xE9);
    EXPECT_EQ(word(0x0101), 0x02EC);
    EXPECT_EQ(*at(book::field::banner.offset + 37), 0x1B); // the settings block from 0103h
    // The jump lands on the start-up code: CLD, then MOVZX ESP, SP.
    const auto code = tools::book_reader_code();
    const Bytes startup = {0xFC, 0x66, 0x0F, 0xB7, 0xE4};
    EXPECT_TRUE(std::equal(startup.begin(), startup.end(), at(0x0103 + 0x02EC)));
    EXPECT_TRUE(std::equal(code.begin(), code.end(), at(0x03EF)));
    // The document: the chapter table on the first paragraph behind the code and fixed texts.
    const uint32_t document = word(book::field::chapter_table_offset.offset) + 0x100u;
    EXPECT_EQ(document % 16, 0u);
    EXPECT_GE(document, 0x03EF + code.size() + tools::reader_fixed_texts().size());
    EXPECT_LT(document, 0x03EF + code.size() + tools::reader_fixed_texts().size() + 16);
    EXPECT_EQ(word(document), 0); // chapter 1's text starts at the texts' base
    EXPECT_EQ(word(book::field::titles_offset.offset) + 0x100u,
              document + 4 * word(book::field::chapter_count.offset) + 2);
}

} // namespace
