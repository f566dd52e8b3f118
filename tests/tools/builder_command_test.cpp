// What every builder's command line shares: the usage, on standard output, in 80 columns, and
// the output file written as a Unix tool writes it.
#include "tests/tools/builder_command.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/shared/forked_child.h"
#include "tests/shared/unprivileged_user.h"

namespace {

using namespace builder_test;

TEST_F(BuilderCommand, HelpGoesToStandardOutputInEightyColumns) {
    const struct {
        std::string builder, program, source;
    } builders[] = {{"mkbook", MKBOOK, "SOURCE"}, {"mkroll", MKROLL, "SOURCE"}, {"mkintro", MKINTRO, "SCRIPT"}};
    for (const auto& [builder, program, source] : builders) {
        for (const char* option : {"--help", "-h", "in.txt -o out.exe --help"}) {
            SCOPED_TRACE(builder + " " + option);
            const Outcome run = BuilderCommand::run(program, option);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out.rfind("Usage: " + builder + " " + source + " -o FILE.EXE\n", 0), 0u) << run.out;
            std::istringstream lines(run.out);
            for (std::string line; std::getline(lines, line);) {
                const auto columns = std::count_if(line.begin(), line.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; });
                EXPECT_LE(columns, 79) << line;
            }
        }
    }
    EXPECT_FALSE(fs::exists(dir / "out.exe"));
}

// Each builder with a source that it accepts.
const struct {
    std::string builder, program, source;
} builders[] = {{"mkbook", MKBOOK, "@title T\n@chapter A\nx\n"},
                {"mkroll", MKROLL, "@title T\nx\n"},
                {"mkintro", MKINTRO, "NA0,0,x\nQ\n"}};

// Through a link the target gets the file and keeps its mode, and the link stays; what is no
// regular file (here the pipe behind /dev/stdout) is written to directly; standard output
// that cannot be written is a failure of its own.
TEST_F(BuilderCommand, WritesItsOutputAsAUnixToolDoes) {
    for (const auto& [builder, program, source] : builders) {
        SCOPED_TRACE(builder);
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
        write_source(source, "in.txt");
        ASSERT_EQ(run(program, "in.txt -o plain.exe").status, 0);
        const Bytes built = read_file(dir / "plain.exe");

        write_source("older", "sub/target.exe");
        fs::permissions(dir / "sub/target.exe", fs::perms(0755));
        fs::create_symlink("sub/target.exe", dir / "link.exe");
        const Outcome linked = run(program, "in.txt -o link.exe");
        EXPECT_EQ(linked.status, 0) << linked.err;
        EXPECT_TRUE(fs::is_symlink(dir / "link.exe"));
        EXPECT_EQ(read_file(dir / "sub/target.exe"), built);
        EXPECT_EQ(fs::status(dir / "sub/target.exe").permissions(), fs::perms(0755));
        EXPECT_EQ(size_t(std::distance(fs::directory_iterator(dir / "sub"), {})), 1u); // no temporary file

        // Through a link of the test's own, so that a fault replaces that link, not /dev/stdout.
        fs::create_symlink("/dev/stdout", dir / "stdout.exe");
        const Outcome piped = run(program, "in.txt -o stdout.exe");
        EXPECT_EQ(piped.status, 0) << piped.err;
        EXPECT_EQ(Bytes(piped.out.begin(), piped.out.end()), built);

        const Outcome full = run(program, "--help >/dev/full");
        EXPECT_EQ(full.status, 74);
        EXPECT_EQ(full.err, builder + ": standard output could not be written: " + std::strerror(ENOSPC) + "\n");
    }
}

// A file size limit (ulimit -f) is a failed write with its message and status 1, where SIGXFSZ
// would end the builder; a file that the user may not write is refused as the shell refuses it,
// though its folder would let it be replaced. Nothing is left beside the output either way.
TEST_F(BuilderCommand, AnOutputThatTakesNoFileIsAFailedWrite) {
    const bool reachable = test::unprivileged_user_can_enter(dir.string());
    for (const auto& [builder, program, source] : builders) {
        SCOPED_TRACE(builder);
        fs::remove_all(dir);
        fs::create_directories(dir / "open");
        write_source(source, "in.txt");
        const Outcome limited = run(program, "in.txt -o out.exe", "ulimit -f 2"); // 1 or 2 KiB, by the shell
        EXPECT_EQ(limited.status, 1);
        EXPECT_EQ(limited.err, builder + ": cannot write out.exe: File too large\n");
        EXPECT_EQ(files_in_dir(), 2u); // the source and the folder
        if (!reachable) continue;

        write_source("old", "open/keep.exe");
        ASSERT_EQ(chmod((dir / "open/keep.exe").c_str(), 0444), 0);
        ASSERT_EQ(chown((dir / "open/keep.exe").c_str(), test::unprivileged_uid(), test::unprivileged_gid()), 0);
        ASSERT_EQ(chmod((dir / "open").c_str(), 0777), 0);
        const std::string& path = program; // a structured binding is not captured
        const test::ChildEnd refused = test::run_forked([&] {
            return test::run_program(path, {"in.txt", "-o", "open/keep.exe"}, dir.string(), test::become_unprivileged);
        });
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, builder + ": cannot write open/keep.exe: Permission denied\n");
        EXPECT_EQ(read_text(dir / "open/keep.exe"), "old");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "open"), {}), 1);
    }
    if (!reachable) GTEST_SKIP() << "the user of the protected files cannot enter " << dir;
}

} // namespace
