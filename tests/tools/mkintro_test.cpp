// The mkintro command: the introduction file it writes, and a script it refuses, with every
// fault on its line and no output file.
#include "tests/tools/builder_command.h"

#include "formats/intro_check.h"
#include "formats/intro_image.h"
#include "tools/intro_source.h"

namespace {

using namespace builder_test;

class MkintroCommand : public BuilderCommand {
protected:
    Outcome mkintro(const std::string& arguments) { return run(MKINTRO, arguments); }
};

TEST_F(MkintroCommand, WritesTheIntroductionFile) {
    const std::string text = "# a notice, a key, the end\n=B\nNA6,0,████ Hello\n\nAA\nQ\n";
    write_source(text, "script.txt");
    const Outcome run = mkintro("script.txt -o disk.exe");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    const Bytes file = read_file(dir / "disk.exe");
    EXPECT_EQ(file, formats::build_intro_file(tools::parse_intro_script(text)));
    EXPECT_EQ(formats::check_intro_file(file), "");
    EXPECT_EQ(files_in_dir(), 2u); // the script and the file: no temporary file is left
}

// Every fault, each with its line; an older output file stays as it was, and none is made.
TEST_F(MkintroCommand, RefusalNamesEveryFaultWithItsLineAndWritesNothing) {
    write_source("=B\nX\nNA1,1,100%\n", "script.txt");
    write_source("older", "disk.exe");
    Outcome run = mkintro("script.txt -o disk.exe");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "script.txt:2: the statement begins with 'X' (58h), which is not a statement letter of the program\n"
                       "script.txt:3: the statement holds the byte '%' (25h); a percent sign is written as '~'\n"
                       "script.txt: no statement ends the run (Q, or a statement that begins with QU)\n");
    EXPECT_EQ(read_text(dir / "disk.exe"), "older");
    run = mkintro("script.txt -o new.exe");
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(dir / "new.exe"));
    EXPECT_EQ(files_in_dir(), 2u);
}

// A script too long for the segment: the line that passes the limit is named with the limit,
// which is what the file check allows, and nothing is written.
TEST_F(MkintroCommand, AScriptTooLongNamesTheLineThatPassesTheLimit) {
    const size_t room = formats::intro_script_room();
    const size_t fitting = (room - 2) / 200; // behind "Q": statements of 199 bytes and a NUL
    std::string text = "Q\n";
    for (size_t k = 0; k < fitting; ++k) text += "0" + std::string(198, 'x') + "\n";
    write_source(text, "script.txt");
    ASSERT_EQ(mkintro("script.txt -o fits.exe").status, 0);
    EXPECT_EQ(formats::check_intro_file(read_file(dir / "fits.exe")), "");

    text += "0" + std::string(198, 'x') + "\n";
    write_source(text, "script.txt");
    const Outcome run = mkintro("script.txt -o large.exe");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "script.txt:" + std::to_string(fitting + 2) + ": the script does not fit: up to here it takes " +
                           std::to_string(2 + (fitting + 1) * 200) + " bytes, and at most " + std::to_string(room) +
                           " fit behind the program, in an image of at most 64510 bytes, which leaves 768 bytes of "
                           "the segment for the stack; this line passes the limit\n");
    EXPECT_FALSE(fs::exists(dir / "large.exe"));
}

TEST_F(MkintroCommand, NamesTheScriptInItsCommandLine) {
    const Outcome run = mkintro("");
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.err, "mkintro: no SCRIPT given\nTry 'mkintro --help'.\n");
}

} // namespace
