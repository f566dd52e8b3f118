// The mkbook command and the sample book it builds.
#include <algorithm>
#include <sstream>

#include "book/book_settings.h"
#include "formats/book_check.h"
#include "formats/book_image.h"
#include "tests/tools/builder_command.h"
#include "tools/book_build.h"

namespace {

using namespace builder_test;

class MkbookCommand : public BuilderCommand {
protected:
    std::string write_source(const std::string& text, const std::string& name = "book.txt") {
        return BuilderCommand::write_source(text, name);
    }
    Outcome mkbook(const std::string& arguments) { return run(MKBOOK, arguments); }
};

TEST_F(MkbookCommand, WritesTheBookFile) {
    const std::string text = "@title Small\n@chapter One\nline\n";
    const std::string source = write_source(text);
    const Outcome run = mkbook(quoted(source) + " -o " + quoted((dir / "small.exe").string()));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(read_file(dir / "small.exe"),
              tools::build_book_file(tools::parse_book_source(text)));
    EXPECT_EQ(files_in_dir(), 2u); // the source and the book: no temporary file is left

    // "--" ends the options: a source whose name begins with '-'.
    write_source(text, "-odd.txt");
    EXPECT_EQ(mkbook("-o odd.exe -- -odd.txt").status, 0);
    EXPECT_EQ(read_file(dir / "odd.exe"), read_file(dir / "small.exe"));
}

// Every fault of the source, each with its line, and no output file: also none left over from
// before.
TEST_F(MkbookCommand, RefusalNamesEveryFaultWithItsLineAndWritesNothing) {
    const std::string source = write_source("@title Small\n@chapter One\nfine\nends in #\n@page_lines 5\n");
    const Outcome run = mkbook("book.txt -o small.exe");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "book.txt:4: a '#' ends the line; write ## for a '#' character\n"
                       "book.txt:5: @page_lines must stand before the first @chapter\n");
    EXPECT_EQ(files_in_dir(), 1u);

    std::string many = "@title T\n@chapter A\n";
    for (int i = 0; i < 25; ++i) many += "#\n";
    write_source(many);
    const Outcome stopped = mkbook("book.txt -o small.exe");
    EXPECT_EQ(stopped.status, 1);
    EXPECT_NE(stopped.err.find("book.txt:22: a '#' ends the line"), std::string::npos) << stopped.err;
    EXPECT_EQ(stopped.err.find("book.txt:23:"), std::string::npos) << stopped.err;
    EXPECT_NE(stopped.err.find("book.txt: reading stopped after 20 faults"), std::string::npos) << stopped.err;
}

TEST_F(MkbookCommand, CommandLinesItRefuses) {
    const std::string text = "@title T\n@chapter A\nx\n";
    write_source(text);
    fs::create_directories(dir / "folder");
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{
             {"", 64, "mkbook: no SOURCE given\nTry 'mkbook --help'.\n"},
             {"book.txt", 64, "no output file given (-o FILE.EXE)"},
             {"book.txt -o", 64, "-o needs the path"},
             {"-x book.txt -o out.exe", 64, "unknown option -x"},
             {"book.txt other.txt -o out.exe", 64, "one SOURCE only, not also 'other.txt'"},
             {"book.txt -o book.txt", 64, "the output file book.txt is the source itself"},
             {"book.txt -o ./folder/../book.txt", 64, "is the source itself"},
             {"book.txt -o folder", 64, "the output folder is a directory"},
             {"missing.txt -o out.exe", 1, "mkbook: missing.txt cannot be opened: No such file or directory\n"},
             {"folder -o out.exe", 1, "mkbook: folder is a directory, not a file\n"},
             {"book.txt -o no/out.exe", 1, "mkbook: cannot write no/out.exe: No such file or directory\n"},
         }) {
        SCOPED_TRACE(c.arguments);
        const Outcome run = mkbook(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(read_text(dir / "book.txt"), text);
        EXPECT_FALSE(fs::exists(dir / "out.exe"));
        EXPECT_EQ(files_in_dir(), 2u); // the source and the folder
    }
}

// The bundled guide: a book the reader accepts, with at least six chapters, one longer than the
// window and one that fits it.
TEST(SampleBook, GuideIsAGoodBook) {
    const Bytes file = read_file(GUIDE_BOOK);
    ASSERT_EQ(formats::check_book_file(file), "");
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
    // The jump lands on the start-up code: a 16-bit CALL of the processor check, then CLD and
    // MOVZX ESP, SP.
    const auto code = formats::book_reader_code();
    EXPECT_EQ(*at(0x0103 + 0x02EC), 0xE8);
    const Bytes startup = {0xFC, 0x66, 0x0F, 0xB7, 0xE4};
    EXPECT_TRUE(std::equal(startup.begin(), startup.end(), at(0x0103 + 0x02EC + 3)));
    EXPECT_TRUE(std::equal(code.begin(), code.end(), at(0x03EF)));
    // The document: the chapter table on the first paragraph behind the code and fixed texts.
    const uint32_t document = word(book::field::chapter_table_offset.offset) + 0x100u;
    EXPECT_EQ(document % 16, 0u);
    EXPECT_GE(document, 0x03EF + code.size() + formats::reader_fixed_texts().size());
    EXPECT_LT(document, 0x03EF + code.size() + formats::reader_fixed_texts().size() + 16);
    EXPECT_EQ(word(document), 0); // chapter 1's text starts at the texts' base
    EXPECT_EQ(word(book::field::titles_offset.offset) + 0x100u,
              document + 4 * word(book::field::chapter_count.offset) + 2);
}

} // namespace
