// How an output file is written (a builder's -o, a player's --dump): a regular file whole or not
// at all, through links into their target and with its mode kept; anything else directly.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "formats/output_file.h"
#include "tests/shared/read_file.h"
#include "tests/shared/test_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

using test::read_text;

// The bytes a descriptor gives until it has none waiting.
std::string drain(int fd) {
    std::string text;
    char buffer[8192];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    return text;
}

class OutputFile : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir / "sub"); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void write_text(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    size_t entries(const fs::path& folder) const {
        return size_t(std::distance(fs::directory_iterator(folder), {}));
    }
    test::TestFolder folder{"output_file"};
    fs::path dir = folder.path();
    const Bytes bytes = {'n', 'e', 'w', 0, 0xFF};
    const std::string text = std::string("new\0\xFF", 5);
};

TEST_F(OutputFile, ARegularFileIsReplacedInTheLinksTargetWithItsMode) {
    // An old file of mode 755 behind a chain of links, a relative one inside a folder among them.
    write_text("sub/target.exe", "older and longer");
    fs::permissions(dir / "sub/target.exe", fs::perms(0755));
    fs::create_symlink("target.exe", dir / "sub/inner.exe");
    fs::create_symlink("sub/inner.exe", dir / "outer.exe");
    formats::write_output_file(path("outer.exe"), bytes);
    EXPECT_TRUE(fs::is_symlink(dir / "outer.exe"));
    EXPECT_TRUE(fs::is_symlink(dir / "sub/inner.exe"));
    EXPECT_EQ(read_text(dir / "sub/target.exe"), text);
    EXPECT_EQ(fs::status(dir / "sub/target.exe").permissions(), fs::perms(0755));
    EXPECT_EQ(entries(dir / "sub"), 2u); // no temporary file is left

    // A link to no file yet makes its target, with the permissions a new file gets.
    fs::create_symlink("sub/made.exe", dir / "dangling.exe");
    formats::write_output_file(path("dangling.exe"), bytes);
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.exe"));
    EXPECT_EQ(read_text(dir / "sub/made.exe"), text);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(fs::status(dir / "sub/made.exe").permissions(), fs::perms(0666 & ~mask));
}

// A FIFO stays a FIFO and its reader gets the bytes; a descriptor's name (/dev/fd/N, as
// /dev/stdout is) writes to what the descriptor is open on: a pipe, or a regular file that
// keeps what was written to it before.
TEST_F(OutputFile, WhatIsNoRegularFileIsWrittenDirectly) {
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    const int reader = open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    formats::write_output_file(path("fifo"), bytes);
    EXPECT_EQ(drain(reader), text);
    close(reader);
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));

    int pipe_ends[2];
    ASSERT_EQ(pipe2(pipe_ends, O_NONBLOCK), 0);
    formats::write_output_file("/dev/fd/" + std::to_string(pipe_ends[1]), bytes);
    close(pipe_ends[1]);
    EXPECT_EQ(drain(pipe_ends[0]), text);
    close(pipe_ends[0]);

    write_text("redirected.txt", "");
    const int redirected = open(path("redirected.txt").c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(redirected, 0);
    ASSERT_EQ(write(redirected, "screen\n", 7), 7);
    struct stat before {};
    ASSERT_EQ(fstat(redirected, &before), 0);
    formats::write_output_file("/dev/fd/" + std::to_string(redirected), bytes);
    ASSERT_EQ(write(redirected, "more\n", 5), 5); // what the shell writes next comes behind
    struct stat after {};
    ASSERT_EQ(stat(path("redirected.txt").c_str(), &after), 0);
    close(redirected);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(read_text(dir / "redirected.txt"), "screen\n" + text + "more\n");
}

TEST_F(OutputFile, AFailedWriteNamesThePathAndLeavesNothing) {
    fs::create_symlink("loop_b", dir / "loop_a");
    fs::create_symlink("loop_a", dir / "loop_b");
    fs::create_symlink("missing/x.exe", dir / "nowhere.exe");
    for (const std::string name : {"missing/out.exe", "loop_a", "nowhere.exe", "sub"}) {
        SCOPED_TRACE(name);
        try {
            formats::write_output_file(path(name), bytes);
            ADD_FAILURE() << "written";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("cannot write " + path(name) + ": ", 0), 0u) << e.what();
        }
        EXPECT_EQ(entries(dir), 4u); // the folder and the three links
        EXPECT_EQ(entries(dir / "sub"), 0u);
    }
}

} // namespace
