// The mkintro command: the introduction file it writes, and a script it refuses, with every
// fault on its line and no output file.
#include "tests/format/builder_command.h"

#include "tools/intro_check.h"
#include "tools/intro_image.h"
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
    EXPECT_EQ(file, tools::build_intro_file(tools::parse_intro_script(text)));
    EXPECT_EQ(tools::check_intro_file(file), "");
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

TEST_F(MkintroCommand, NamesTheScriptInItsCommandLine) {
    const Outcome run = mkintro("");
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.err, "mkintro: no SCRIPT given\nTry 'mkintro --help'.\n");
}

} // namespace
