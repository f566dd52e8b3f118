#include "players/port_sinks.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "formats/descriptor_write.h"
#include "formats/file_size_limit.h"

extern char** environ;

namespace players {
namespace {

// An open file or the standard input of a running command, written a block at a time.
class DescriptorSink final : public machine::ByteSink {
public:
    DescriptorSink(int fd, pid_t pid, std::string name, formats::WriteCall write)
        : fd_(fd), pid_(pid), name_(std::move(name)), write_(std::move(write)) {}
    ~DescriptorSink() override { finish(); }

    std::string take(uint8_t byte) override {
        if (fd_ < 0) return {};
        if (block_.empty()) block_.reserve(port_block_size);
        block_.push_back(byte);
        return block_.size() < port_block_size ? std::string() : flush();
    }

    std::string flush() override {
        if (fd_ < 0 || block_.empty()) return {};
        const int error = write_without_sigpipe();
        block_.clear();
        if (error == 0) return {};
        ::close(fd_);
        fd_ = -1;
        return name_ + " took no more bytes: " + std::strerror(error);
    }

    // Writes what is held back, closes the file or the command's input and waits for the
    // command. A failed write comes before how the command ended.
    std::string finish() override {
        const std::string failed_write = flush();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (pid_ <= 0) return failed_write;
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        if (!failed_write.empty()) return failed_write;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
        if (WIFEXITED(status)) return name_ + " ended with status " + std::to_string(WEXITSTATUS(status));
        return name_ + " was ended by signal " + std::to_string(WTERMSIG(status));
    }

private:
    // A command that stops reading must not end this process: SIGPIPE is held back while the
    // block is written, and one that the write raised is taken off again. 0, or the error
    // number of the write that failed.
    int write_without_sigpipe() {
        sigset_t pipe_set, old, pending;
        sigemptyset(&pipe_set);
        sigaddset(&pipe_set, SIGPIPE);
        sigpending(&pending);
        const bool was_pending = sigismember(&pending, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_set, &old);
        const int error = formats::write_all(fd_, block_.data(), block_.size(), write_);
        if (error == EPIPE && !was_pending) {
            const timespec zero{};
            sigtimedwait(&pipe_set, nullptr, &zero);
        }
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        return error;
    }

    int fd_;
    pid_t pid_;
    std::string name_;
    formats::WriteCall write_;
    // The bytes taken since the last write; empty in a process that has taken none, such as
    // the player whose run's child took them (the child writes them, never this process).
    std::vector<uint8_t> block_;
};

} // namespace

std::unique_ptr<machine::ByteSink> open_file_sink(const std::string& path, formats::WriteCall write) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot open " + path + " for printing: " + std::strerror(errno));
    return std::make_unique<DescriptorSink>(fd, -1, "the file " + path, std::move(write));
}

std::unique_ptr<machine::ByteSink> start_command_sink(const std::string& command_line, int output_fd, int error_fd,
                                                      formats::WriteCall write) {
    std::vector<std::string> words;
    size_t at = command_line.find_first_not_of(" \t|");
    while (at != std::string::npos) {
        const size_t end = command_line.find_first_of(" \t", at);
        words.push_back(command_line.substr(at, end - at));
        at = command_line.find_first_not_of(" \t", end);
    }
    if (words.empty()) throw std::runtime_error("no command given to print to: '" + command_line + "'");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("cannot make a pipe for printing: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    if (output_fd >= 0) posix_spawn_file_actions_adddup2(&actions, output_fd, 1);
    if (error_fd >= 0) posix_spawn_file_actions_adddup2(&actions, error_fd, 2);
    // The command gets SIGXFSZ's action as the player got it, not as the player set it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (formats::file_size_signal_ignored_here()) {
        sigset_t file_size;
        sigemptyset(&file_size);
        sigaddset(&file_size, SIGXFSZ);
        posix_spawnattr_setsigdefault(&attributes, &file_size);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    }
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (error != 0) {
        ::close(fds[1]);
        throw std::runtime_error("cannot start the print command '" + words[0] + "': " + std::strerror(error));
    }
    return std::make_unique<DescriptorSink>(fds[1], pid, "the command '" + words[0] + "'", std::move(write));
}

} // namespace players
