#include "players/child_run.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#ifdef SANITIZER_BUILD
#include <sanitizer/lsan_interface.h>
#endif

#include "players/player.h"

namespace players {
namespace {

// Signals that end this process, passed on to the child while it runs.
constexpr int ending_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
// Signals of a crash, which end the child as they do without a handler.
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

volatile sig_atomic_t child_pid = 0;
volatile sig_atomic_t passed_on = 0; // the last signal passed on to the child

void pass_on(int signal_number) {
    passed_on = signal_number;
    if (child_pid > 0) kill(child_pid, signal_number);
}

void write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data.remove_prefix(size_t(n));
    }
}

// Everything the child writes to `fd` until it closes it; false when the deadline passes first.
bool read_all(int fd, std::string& text, std::optional<std::chrono::steady_clock::time_point> deadline) {
    char buffer[4096];
    for (;;) {
        int wait_ms = -1;
        if (deadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            wait_ms = int(std::min<int64_t>(left.count(), 60'000));
        }
        pollfd ready{fd, POLLIN, 0};
        const int polled = poll(&ready, 1, wait_ms);
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        text.append(buffer, size_t(n));
    }
}

[[noreturn]] void be_the_child(const ChildWork& work, machine::CodePlace& place, int report_fd, pid_t parent) {
    // Should the player end without a word (SIGKILL), the run ends too, giving the terminal back.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(status::fault);
    for (int s : crash_signals) std::signal(s, SIG_DFL);
    std::string handed_over;
    try {
        handed_over = work(place);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::fflush(nullptr);
        _exit(status::fault);
    }
    write_all(report_fd, handed_over);
    close(report_fd);
    std::fflush(nullptr);
#ifdef SANITIZER_BUILD
    __lsan_do_leak_check(); // the child ends without the checks at exit
#endif
    _exit(0);
}

std::string signal_name(int signal_number) {
    const char* abbreviation = sigabbrev_np(signal_number);
    return abbreviation ? std::string("SIG") + abbreviation : "signal " + std::to_string(signal_number);
}

} // namespace

ChildEnd run_in_child(const ChildWork& work, std::optional<std::chrono::milliseconds> time_limit) {
    std::optional<std::chrono::steady_clock::time_point> deadline;
    if (time_limit) deadline = std::chrono::steady_clock::now() + *time_limit;
    void* shared = mmap(nullptr, sizeof(machine::CodePlace), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                        -1, 0);
    if (shared == MAP_FAILED)
        throw std::runtime_error(std::string("cannot share memory with a child: ") + std::strerror(errno));
    machine::CodePlace& place = *new (shared) machine::CodePlace(0);
    struct Unmap {
        void* at;
        ~Unmap() { munmap(at, sizeof(machine::CodePlace)); }
    } unmap{shared};

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("cannot make a pipe to a child: ") + std::strerror(errno));
    termios terminal{};
    const bool on_terminal = tcgetattr(STDIN_FILENO, &terminal) == 0;

    // The signals passed on are held back until the handlers that pass them on are in place.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (int s : ending_signals) sigaddset(&ending, s);
    sigprocmask(SIG_BLOCK, &ending, &before);
    std::fflush(nullptr); // nothing written before is written twice
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        be_the_child(work, place, fds[1], parent);
    }
    close(fds[1]);
    if (pid < 0) {
        const int error = errno;
        close(fds[0]);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        throw std::runtime_error(std::string("cannot start a child: ") + std::strerror(error));
    }

    child_pid = pid;
    passed_on = 0;
    struct sigaction passing {}, previous[std::size(ending_signals)];
    passing.sa_handler = pass_on;
    sigemptyset(&passing.sa_mask);
    for (size_t i = 0; i < std::size(ending_signals); ++i) {
        sigaction(ending_signals[i], nullptr, &previous[i]);
        // A signal that this process ignores (SIGINT of a background job) stays ignored.
        if (previous[i].sa_handler != SIG_IGN) sigaction(ending_signals[i], &passing, nullptr);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);

    std::string handed_over;
    const bool in_time = read_all(fds[0], handed_over, deadline);
    if (!in_time) kill(pid, SIGKILL);
    close(fds[0]);
    int wait_status = 0;
    while (waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
    }
    sigprocmask(SIG_BLOCK, &ending, nullptr);
    child_pid = 0;
    for (size_t i = 0; i < std::size(ending_signals); ++i) sigaction(ending_signals[i], &previous[i], nullptr);
    const int ending_signal = passed_on;
    sigprocmask(SIG_SETMASK, &before, nullptr);

    ChildEnd end;
    end.place = place.load();
    if (ending_signal != 0) { // the child ended by it, or had ended just before
        if (on_terminal) tcsetattr(STDIN_FILENO, TCSADRAIN, &terminal);
        std::signal(ending_signal, SIG_DFL);
        std::raise(ending_signal);
    }
    end.finished = in_time && WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0;
    if (end.finished) {
        end.handed_over = std::move(handed_over);
        return end;
    }
    end.out_of_time = !in_time;
    end.by_signal = WIFSIGNALED(wait_status) && in_time;
    end.failure = !in_time        ? "more than " + std::to_string(time_limit->count()) + " ms"
                  : end.by_signal ? signal_name(WTERMSIG(wait_status))
                                  : "exit status " + std::to_string(WEXITSTATUS(wait_status));
    if (on_terminal) tcsetattr(STDIN_FILENO, TCSADRAIN, &terminal);
    return end;
}

} // namespace players
