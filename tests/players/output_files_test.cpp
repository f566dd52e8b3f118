// The player programs' output files as a shell meets them: a file size limit (ulimit -f) and a
// --dump file that the user may not write are failed writes, with a message and status 74, not
// an end by SIGXFSZ or a file replaced behind the user's back. A --dump leaves nothing then.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/shared/forked_child.h"
#include "tests/shared/read_file.h"
#include "tests/shared/test_folder.h"
#include "tests/shared/unprivileged_user.h"

namespace {

namespace fs = std::filesystem;

// Runs the book player with `args` in `folder`; `setup` runs first in the child, and false from
// it ends the child with status 125.
test::ChildEnd run_book(const fs::path& folder, const std::vector<std::string>& args, bool (*setup)()) {
    return test::run_forked([&] { return test::run_program(BOOK_PLAYER, args, folder.string(), setup); });
}

bool limit_files_to_512_bytes() {
    const rlimit limit{512, 512};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

TEST(PlayerOutputFiles, AFileSizeLimitIsAFailedWrite) {
    const test::TestFolder folder("player_output_files");
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--keys", "", "--dump", "page.bin"}, "book: cannot write page.bin: File too large\n"},
        {{"--lpt1", "printed.txt", "--keys", "P Enter"},
         "book: LPT1: the file printed.txt took no more bytes: File too large\n"},
        {{"--engine", "x86", "--lpt1", "printed.txt", "--keys", "P Enter"},
         "book: LPT1: the file printed.txt took no more bytes: File too large\n"},
        // A print command gets SIGXFSZ's action as the player got it, not as the player set it.
        {{"--lpt1", "|dd of=printed.txt status=none", "--keys", "P Enter"},
         "book: LPT1: the command 'dd' was ended by signal " + std::to_string(SIGXFSZ) + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[c.args.size() - 2]);
        fs::remove_all(folder.path() / "printed.txt");
        const test::ChildEnd end = run_book(folder.path(), c.args, limit_files_to_512_bytes);
        EXPECT_EQ(end.status, 74) << "signal " << end.signal;
        EXPECT_EQ(end.err, c.err);
        EXPECT_FALSE(fs::exists(folder.path() / "page.bin"));
    }
}

TEST(PlayerOutputFiles, ADumpFileTheUserMayNotWriteIsRefused) {
    const test::TestFolder folder("player_output_files");
    if (!test::unprivileged_user_can_enter(folder.path().string()))
        GTEST_SKIP() << "the user of the protected files cannot enter " << folder.path();
    const fs::path open = folder.path() / "open";
    fs::create_directories(open);
    fs::copy_file(SAMPLE_BOOK, folder.path() / "guide.exe"); // where that user may read it
    std::ofstream(open / "keep.bin") << "old";
    ASSERT_EQ(chmod((open / "keep.bin").c_str(), 0444), 0);
    ASSERT_EQ(chown((open / "keep.bin").c_str(), test::unprivileged_uid(), test::unprivileged_gid()), 0);
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    const test::ChildEnd end =
        run_book(folder.path(), {"--keys", "", "--dump", "open/keep.bin", "guide.exe"}, test::become_unprivileged);
    EXPECT_EQ(end.status, 74);
    EXPECT_EQ(end.err, "book: cannot write open/keep.bin: Permission denied\n");
    EXPECT_EQ(test::read_text(open / "keep.bin"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(open), {}), 1);
}

} // namespace
