#include "machine/ports.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace machine {

// An open file or the standard input of a running command, written one byte at a time so that
// what the program printed is out as soon as it is taken.
class Destination {
public:
    Destination(int fd, pid_t pid, std::string name) : fd_(fd), pid_(pid), name_(std::move(name)) {}
    ~Destination() { finish(); }

    // Empty, or what went wrong.
    std::string write(uint8_t byte) {
        if (fd_ < 0) return {};
        for (;;) {
            const ssize_t n = write_without_sigpipe(byte);
            if (n == 1) return {};
            if (n < 0 && errno == EINTR) continue;
            const std::string error = name_ + " took no more bytes: " + std::strerror(errno);
            ::close(fd_);
            fd_ = -1;
            return error;
        }
    }

    // Closes the file or the command's input and waits for the command. Empty, or what failed.
    std::string finish() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (pid_ <= 0) return {};
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
        if (WIFEXITED(status)) return name_ + " ended with status " + std::to_string(WEXITSTATUS(status));
        return name_ + " was ended by signal " + std::to_string(WTERMSIG(status));
    }

private:
    // A command that stops reading must not end this process: SIGPIPE is held back while the
    // byte is written, and one that the write raised is taken off again.
    ssize_t write_without_sigpipe(uint8_t byte) {
        sigset_t pipe_set, old, pending;
        sigemptyset(&pipe_set);
        sigaddset(&pipe_set, SIGPIPE);
        sigpending(&pending);
        const bool was_pending = sigismember(&pending, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_set, &old);
        const ssize_t n = ::write(fd_, &byte, 1);
        const int error = errno;
        if (n < 0 && error == EPIPE && !was_pending) {
            const timespec zero{};
            sigtimedwait(&pipe_set, nullptr, &zero);
        }
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        errno = error;
        return n;
    }

    int fd_;
    pid_t pid_;
    std::string name_;
};

Port::Port() = default;
Port::~Port() = default;

void Port::set_fault(PortFault fault, int times) {
    fault_ = fault;
    fault_times_ = fault == PortFault::none ? 0 : times;
}

void Port::send_to_file(const std::string& path) {
    close();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot open " + path + " for printing: " + std::strerror(errno));
    destination_ = std::make_unique<Destination>(fd, -1, "the file " + path);
}

void Port::send_to_command(const std::string& command_line, int output_fd, int error_fd) {
    close();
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
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (error != 0) {
        ::close(fds[1]);
        throw std::runtime_error("cannot start the print command '" + words[0] + "': " + std::strerror(error));
    }
    destination_ = std::make_unique<Destination>(fds[1], pid, "the command '" + words[0] + "'");
}

uint8_t Port::status(bool serial) const {
    const PortFault fault = fault_times_ != 0 ? fault_ : PortFault::none;
    switch (fault) {
    case PortFault::timeout:
        return serial ? serial_timeout : parallel_timeout;
    case PortFault::io_error:
        return serial ? serial_timeout : parallel_io_error;
    case PortFault::out_of_paper:
        return serial ? serial_ready : parallel_out_of_paper;
    case PortFault::none:
        break;
    }
    return serial ? serial_ready : parallel_ready;
}

uint8_t Port::send(uint8_t byte, bool serial) {
    ++attempts_;
    const PortFault fault = fault_times_ != 0 ? fault_ : PortFault::none;
    const uint8_t answer = status(serial);
    if (fault_times_ > 0) --fault_times_;
    if (fault == PortFault::timeout || fault == PortFault::io_error) return answer;

    bytes_.push_back(byte);
    if (destination_) {
        std::string error = destination_->write(byte);
        if (!error.empty() && destination_error_.empty()) destination_error_ = std::move(error);
    }
    if (on_take) on_take(bytes_.size());
    return answer;
}

void Port::close() {
    if (!destination_) return;
    std::string error = destination_->finish();
    if (!error.empty() && destination_error_.empty()) destination_error_ = std::move(error);
    destination_.reset();
}

} // namespace machine
