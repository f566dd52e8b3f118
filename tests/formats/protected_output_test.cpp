// An output file that the user may not write is refused, as the shell refuses it, though its
// folder would let it be replaced; root may write any, and replaces it. A folder that the user
// may not write is named, since even a file the user may write is replaced through a new file
// there. The user is one without special powers, in a child (tests/shared/unprivileged_user.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "formats/output_file.h"
#include "tests/shared/forked_child.h"
#include "tests/shared/read_file.h"
#include "tests/shared/test_folder.h"
#include "tests/shared/unprivileged_user.h"

namespace {

namespace fs = std::filesystem;

const std::vector<uint8_t> bytes = {'n', 'e', 'w'};

struct FileState {
    std::string text;
    uid_t owner;
    mode_t mode;
    bool operator==(const FileState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FileState& file) {
    return out << "'" << file.text << "' of user " << file.owner << ", mode " << std::oct << file.mode << std::dec;
}

FileState state_of(const fs::path& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return {"(none)", 0, 0};
    return {test::read_text(path), status.st_uid, status.st_mode & 07777};
}

class ProtectedOutput : public ::testing::Test {
protected:
    // A file of the unprivileged user's (`users`) or root's, with `mode`.
    void make(const fs::path& path, mode_t mode, bool users) {
        std::ofstream(path) << "old";
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        if (users) {
            ASSERT_EQ(lchown(path.c_str(), test::unprivileged_uid(), test::unprivileged_gid()), 0);
        }
    }
    test::TestFolder folder{"protected_output"};
    fs::path dir = folder.path();
};

TEST_F(ProtectedOutput, WhatTheUserMayNotWriteIsRefused) {
    if (!test::unprivileged_user_can_enter(dir.string()))
        GTEST_SKIP() << "the user of the protected files cannot enter " << dir;
    const fs::path open = dir / "open", closed = dir / "closed";
    fs::create_directories(open);
    fs::create_directories(closed);
    const std::string closed_named = fs::canonical(closed).string(); // as the message names it
    const struct {
        std::string name;
        bool users; // else root's: only root can make it
        mode_t mode;
        std::string refusal; // after "cannot write PATH: "; empty when the file is written
    } cases[] = {
        {"open/mine.exe", true, 0444, "Permission denied"},
        {"open/roots.exe", false, 0444, "Permission denied"},
        {"open/roots_for_all.exe", false, 0666, ""},
        {"closed/mine.exe", true, 0644,
         "its folder " + closed_named +
             " is not writable (the file is replaced whole through a new file beside it): Permission denied"},
        {"closed/new.exe", true, 0, "its folder " + closed_named + " is not writable: Permission denied"},
    };
    for (const auto& c : cases)
        if (c.mode != 0 && (c.users || test::tests_run_as_root())) make(dir / c.name, c.mode, c.users);
    // A link to the user's own file of mode 444, in a folder the user may write.
    fs::create_symlink("mine.exe", open / "link.exe");
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    ASSERT_EQ(chmod(closed.c_str(), 0555), 0);

    size_t not_arranged = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.users && !test::tests_run_as_root()) {
            ++not_arranged;
            continue;
        }
        const fs::path path = dir / c.name;
        const FileState before = state_of(path);
        const test::ChildEnd end = test::run_forked([&] {
            if (!test::become_unprivileged()) return 125;
            formats::write_output_file(path.string(), bytes);
            return 0;
        });
        if (c.refusal.empty()) {
            EXPECT_EQ(end.status, 0) << end.err;
            EXPECT_EQ(state_of(path), (FileState{"new", test::unprivileged_uid(), c.mode}));
        } else {
            EXPECT_EQ(end.err, "cannot write " + path.string() + ": " + c.refusal + "\n");
            EXPECT_EQ(state_of(path), before);
        }
    }
    const test::ChildEnd through_link = test::run_forked([&] {
        if (!test::become_unprivileged()) return 125;
        formats::write_output_file((open / "link.exe").string(), bytes);
        return 0;
    });
    EXPECT_EQ(through_link.err, "cannot write " + (open / "link.exe").string() + ": Permission denied\n");
    EXPECT_TRUE(fs::is_symlink(open / "link.exe"));
    EXPECT_EQ(std::distance(fs::directory_iterator(open), {}), test::tests_run_as_root() ? 4 : 2); // nothing left
    EXPECT_EQ(std::distance(fs::directory_iterator(closed), {}), 1);

    ASSERT_EQ(chmod(closed.c_str(), 0755), 0); // for the folder's removal
    if (not_arranged > 0)
        GTEST_SKIP() << not_arranged << " cases need a file of another user, which only root can make";
}

// Root's write goes on where a user's would be refused, and the file keeps its mode and owner.
TEST_F(ProtectedOutput, RootReplacesAFileOfMode444) {
    if (!test::tests_run_as_root()) GTEST_SKIP() << "the tests do not run as root";
    const fs::path path = dir / "keep.exe";
    make(path, 0444, true);
    formats::write_output_file(path.string(), bytes);
    EXPECT_EQ(state_of(path), (FileState{"new", test::unprivileged_uid(), 0444}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
}

} // namespace
