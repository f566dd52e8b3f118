// The player programs as a shell runs them, with standard output that cannot be written: what
// they print there (the usage, --screen) failing ends the run with a message and status 74, on
// both engines, not with success.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Outcome {
    int status;
    std::string err;
};

// Runs `program` with `args`, its standard output opened on `output`.
Outcome run(const std::string& program, const std::vector<std::string>& args, const char* output) {
    const int err_fd = memfd_create("stderr", MFD_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome{-1, {}};
    int wait_status = 0;
    if (error == 0 && waitpid(pid, &wait_status, 0) == pid && WIFEXITED(wait_status))
        outcome.status = WEXITSTATUS(wait_status);
    char buffer[4096];
    for (ssize_t n; (n = pread(err_fd, buffer, sizeof buffer, off_t(outcome.err.size()))) > 0;)
        outcome.err.append(buffer, size_t(n));
    close(err_fd);
    return outcome;
}

TEST(StandardOutput, AFailedWriteEndsThePlayerWithStatus74) {
    const struct {
        std::string name, program;
        std::vector<std::string> args;
    } cases[] = {
        {"book", BOOK_PLAYER, {"--help"}},
        {"book", BOOK_PLAYER, {"--keys", "Esc", "--screen"}},
        {"book", BOOK_PLAYER, {"--engine", "x86", "--keys", "Esc", "--screen"}},
        {"roll", ROLL_PLAYER, {"--keys", "End", "--screen"}}, // the keys run out: 124 without the failure
        {"roll", ROLL_PLAYER, {"--engine", "x86", "--keys", "Esc", "--screen"}},
        {"diskintro", INTRO_PLAYER, {"-h"}},
        {"diskintro", INTRO_PLAYER, {"--keys", "Space Space", "--screen"}}, // exit code 57 without it
        {"diskintro", INTRO_PLAYER, {"--engine", "x86", "--keys", "Space Esc", "--screen"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + c.args.back());
        const Outcome full = run(c.program, c.args, "/dev/full");
        EXPECT_EQ(full.status, 74);
        EXPECT_EQ(full.err, c.name + ": standard output could not be written: " + std::strerror(ENOSPC) + "\n");
        const Outcome fine = run(c.program, c.args, "/dev/null");
        EXPECT_NE(fine.status, 74);
        EXPECT_EQ(fine.err, "");
    }
}

} // namespace
