// A regular output file put in place whole or not at all, both ways the writer makes the new
// file: without a name (O_TMPFILE), and under a temporary name where that cannot be linked in
// (here: /proc hidden by an empty one in a mount namespace of the writing child's own). Each
// write runs in a child, which may be ended by a signal or limited in what it writes.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "formats/output_file.h"
#include "tests/formats/stalling_bytes.h"
#include "tests/shared/forked_child.h"
#include "tests/shared/read_file.h"
#include "tests/shared/test_folder.h"

namespace {

namespace fs = std::filesystem;

enum class Way { unnamed, named };

void PrintTo(Way way, std::ostream* out) { *out << (way == Way::unnamed ? "unnamed" : "named"); }

// In a child: an empty /proc in a mount namespace of its own, so that the writer finds no
// descriptor links and makes the new file under a temporary name. The mounts are made private
// first, so that nothing reaches the test's namespace.
bool hide_proc() {
    return unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("none", "/proc", "tmpfs", 0, nullptr) == 0;
}

// In a child: 0 when the file is written, else 1 with the writer's message on standard error.
int write(const std::string& path, std::span<const uint8_t> bytes) {
    try {
        formats::write_output_file(path, bytes);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

using Contents = std::map<std::string, std::string>; // each name in a folder, with its file's bytes

Contents contents(const fs::path& folder) {
    Contents out;
    for (const auto& entry : fs::directory_iterator(folder)) out[entry.path().filename()] = test::read_text(entry);
    return out;
}

// Contents in short, for a failure's message: each name (a long one as its first bytes and its
// length) with its file's size and a checksum of its bytes.
std::string summary(const Contents& contents) {
    std::string out;
    for (const auto& [name, bytes] : contents) {
        const unsigned sum =
            std::accumulate(bytes.begin(), bytes.end(), 0u, [](unsigned s, char c) { return s * 31 + uint8_t(c); });
        out += (name.size() > 16 ? name.substr(0, 8) + "...(" + std::to_string(name.size()) + " bytes)" : name) +
               ": " + std::to_string(bytes.size()) + " bytes, sum " + std::to_string(sum) + "\n";
    }
    return out;
}

void make_file(const fs::path& path, const std::string& text, fs::perms mode) {
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, mode);
}

// A file's permission bits, in octal.
std::string mode_of(const fs::path& path) {
    struct stat status {};
    char octal[8] = "none";
    if (stat(path.c_str(), &status) == 0) std::snprintf(octal, sizeof octal, "%o", status.st_mode & 07777);
    return octal;
}

std::string new_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    char octal[8];
    std::snprintf(octal, sizeof octal, "%o", 0666 & ~mask);
    return octal;
}

class FileReplacement : public ::testing::TestWithParam<Way> {
protected:
    void SetUp() override {
        if (GetParam() == Way::named && test::run_forked([] { return hide_proc() ? 0 : 1; }).status != 0)
            GTEST_SKIP() << "an empty /proc cannot be mounted in a namespace of the test's own (that takes "
                            "root): the file under a temporary name is not tested";
        const int unnamed = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (GetParam() == Way::unnamed && unnamed < 0)
            GTEST_SKIP() << "the file system of " << dir << " makes no file without a name";
        if (unnamed >= 0) close(unnamed);
    }
    // Runs `work` in a child that writes the way this test is about.
    test::ChildEnd in_child(const std::function<int()>& work, const std::function<void(pid_t)>& meanwhile = {}) {
        const Way way = GetParam();
        return test::run_forked([&] { return way == Way::named && !hide_proc() ? 125 : work(); }, meanwhile);
    }
    test::TestFolder folder{"file_replacement"};
    fs::path dir = folder.path();
    const std::vector<uint8_t> bytes = std::vector<uint8_t>(4096, 'n');
};

// Any name that the file system takes is written, new or over an old file, also at the end of a
// path as long as the system takes: the temporary name is cut to fit, and taken inside the
// folder. A new file gets 0666 less the umask; an old file's mode is kept.
TEST_P(FileReplacement, ANameTheFileSystemTakesIsWritten) {
    // A folder whose path leaves room for a name of 255 bytes and no more within PATH_MAX.
    fs::path deep = dir / "deep";
    for (size_t left = 4095 - 256 - deep.string().size(); left > 0;) {
        const size_t part = left - 1 > 255 ? 200 : left - 1;
        deep /= std::string(part, 'd');
        left -= part + 1;
    }
    fs::create_directories(deep);
    const struct {
        size_t length;
        bool old, in_deep;
    } cases[] = {{1, false, false},   {1, true, false},   {248, false, false}, {248, true, false},
                 {249, false, false}, {249, true, false}, {255, false, false}, {255, true, false},
                 {255, false, true},  {255, true, true}};
    for (const auto& c : cases) {
        const fs::path in = c.in_deep ? deep : dir / "plain";
        SCOPED_TRACE(std::to_string(c.length) + (c.old ? " over an old file" : " new") + (c.in_deep ? ", deep" : ""));
        fs::remove_all(in);
        fs::create_directories(in);
        const fs::path path = in / std::string(c.length, 'n');
        if (c.old) make_file(path, "old", fs::perms(0751));
        const test::ChildEnd end = in_child([&] { return write(path, bytes); });
        EXPECT_EQ(end.status, 0) << end.err;
        EXPECT_EQ(summary(contents(in)), summary({{path.filename(), std::string(4096, 'n')}}));
        EXPECT_EQ(mode_of(path), c.old ? "751" : new_file_mode());
    }

    fs::remove_all(dir / "plain");
    fs::create_directories(dir / "plain");
    const std::string too_long = (dir / "plain" / std::string(256, 'n')).string();
    const test::ChildEnd refused = in_child([&] { return write(too_long, bytes); });
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "cannot write " + too_long + ": File name too long\n");
    EXPECT_TRUE(fs::is_empty(dir / "plain"));
}

// A signal that ends the writer while its write is halfway leaves the folder as it was: nothing
// of the new file, the old one whole. Made without a name, the new file has none to leave, also
// at SIGKILL. Under a temporary name the signals are held back until the file is in place (that
// name is there meanwhile), and then end the writer, the new file whole.
TEST_P(FileReplacement, ASignalDuringTheWriteLeavesNoPart) {
    if (!stalling::available())
        GTEST_SKIP() << "no userfaultfd for this user (that takes root, or vm.unprivileged_userfaultfd): "
                        "a write cannot be held halfway";
    const struct {
        int signal;
        bool old;
    } cases[] = {{SIGHUP, true}, {SIGINT, true}, {SIGTERM, true}, {SIGKILL, true}, {SIGTERM, false}, {SIGKILL, false}};
    const fs::path path = dir / "out.exe";
    const size_t page = stalling::page_size();
    const std::string whole = std::string(page, 'a') + std::string(page, '\0');
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(sigabbrev_np(c.signal)) + (c.old ? " over an old file" : " new"));
        // SIGKILL cannot be held back: it would leave the temporary name.
        if (GetParam() == Way::named && c.signal == SIGKILL) continue;
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (c.old) make_file(path, "old", fs::perms(0640));
        const std::string before = summary(contents(dir));
        int sockets[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
        bool stalled = false;
        Contents halfway;
        const test::ChildEnd end = in_child(
            [&] {
                close(sockets[0]);
                const std::span<const uint8_t> stalling_bytes = stalling::make_bytes(sockets[1]);
                return stalling_bytes.empty() ? 126 : write(path, stalling_bytes);
            },
            [&](pid_t pid) {
                close(sockets[1]);
                const int uffd = stalling::take_handle(sockets[0]);
                stalled = uffd >= 0 && stalling::wait_for_stall(uffd, pid);
                halfway = contents(dir);
                kill(pid, c.signal);
                if (uffd >= 0) close(uffd); // a write that holds the signal back goes on
            });
        close(sockets[0]);
        ASSERT_TRUE(stalled) << "status " << end.status << ": " << end.err;
        EXPECT_EQ(end.signal, c.signal) << "status " << end.status << ": " << end.err;
        if (GetParam() == Way::unnamed) {
            EXPECT_EQ(summary(halfway), before);
            EXPECT_EQ(summary(contents(dir)), before);
        } else {
            EXPECT_EQ(halfway.size(), c.old ? 2u : 1u); // the temporary name
            EXPECT_EQ(summary(contents(dir)), summary({{"out.exe", whole}}));
        }
    }
}

// A file size limit stops the write. Where SIGXFSZ is ignored, as the programs ignore it, the
// write fails with "File too large"; else that signal ends the writer. Either way the folder is
// as it was.
TEST_P(FileReplacement, AFileSizeLimitLeavesNoPart) {
    const fs::path path = dir / "out.exe";
    for (const bool old : {true, false}) {
        for (const bool ignored : {true, false}) {
            SCOPED_TRACE(std::string(old ? "over an old file" : "new") + (ignored ? ", SIGXFSZ ignored" : ""));
            fs::remove_all(dir);
            fs::create_directories(dir);
            if (old) make_file(path, "old", fs::perms(0640));
            const std::string before = summary(contents(dir));
            const test::ChildEnd end = in_child([&] {
                const rlimit limit{1000, 1000};
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 126;
                if (ignored) signal(SIGXFSZ, SIG_IGN);
                return write(path, bytes);
            });
            if (ignored) {
                EXPECT_EQ(end.status, 1);
                EXPECT_EQ(end.err, "cannot write " + path.string() + ": File too large\n");
            } else {
                EXPECT_EQ(end.signal, SIGXFSZ) << "status " << end.status << ": " << end.err;
            }
            EXPECT_EQ(summary(contents(dir)), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, FileReplacement, ::testing::Values(Way::unnamed, Way::named),
                         [](const ::testing::TestParamInfo<Way>& info) {
                             return info.param == Way::unnamed ? "Unnamed" : "UnderATemporaryName";
                         });

} // namespace
