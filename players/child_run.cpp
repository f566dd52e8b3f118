#include "players/child_run.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "console/terminal_guard.h"
#include "formats/descriptor_write.h"
#include "players/player.h"

namespace players {
namespace {

// Signals of a crash, which end the child as they do without a handler.
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};

// Every signal passed on to the child while it runs: those that end a process, and those that
// stop and continue it.
std::vector<int> passed_signals() {
    std::vector<int> out = console::guard::ending_signals();
    out.push_back(SIGTSTP);
    out.push_back(SIGCONT);
    return out;
}

volatile sig_atomic_t child_pid = 0;
volatile sig_atomic_t passed_on = 0; // the last signal passed on that ends a process

void pass_on(int signal_number, siginfo_t* info, void*) {
    const int saved = errno;
    // A fault of this process itself, not a signal sent to it: it comes again once the handler
    // returns, and ends the process as it would have.
    if (console::guard::fault_repeats_on_return(signal_number, info)) {
        std::signal(signal_number, SIG_DFL);
        errno = saved;
        return;
    }
    if (signal_number != SIGTSTP && signal_number != SIGCONT) passed_on = signal_number;
    if (child_pid > 0) kill(child_pid, signal_number);
    errno = saved;
}

// Only wakes the wait for the child, which then looks whether the child stopped. SIGCHLD stays
// blocked except while the wait polls (ppoll lets it through), so that one that comes between two
// polls is not lost: it wakes the next.
void on_child(int) {}

// A child that stopped (SIGTSTP passed on, SIGSTOP, or the terminal found in the background)
// stops this process too, so that the shell sees the player stopped; once this process is
// continued, so is the child. A child that stands stopped with the terminal in its modes had no
// handler to give it back (SIGSTOP): this process gives it back first.
void follow_a_stop(pid_t pid, console::LentTerminal* terminal) {
    siginfo_t info{};
    if (waitid(P_PID, id_t(pid), &info, WSTOPPED | WNOHANG) != 0 || info.si_pid != pid) return;
    if (terminal) terminal->take_back_while_stopped();
    std::raise(SIGSTOP);
    kill(pid, SIGCONT);
}

// Everything the child `pid` writes to `fd` until it closes it; false when the deadline passes
// first. Polls with the signal mask `polling`, which lets SIGCHLD through.
bool read_all(int fd, pid_t pid, std::string& text, std::optional<std::chrono::steady_clock::time_point> deadline,
              const sigset_t& polling, console::LentTerminal* terminal) {
    char buffer[4096];
    for (;;) {
        timespec wait{};
        if (deadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            const int64_t ms = std::min<int64_t>(left.count(), 60'000);
            wait = {time_t(ms / 1000), long(ms % 1000) * 1'000'000};
        }
        pollfd ready{fd, POLLIN, 0};
        const int polled = ppoll(&ready, 1, deadline ? &wait : nullptr, &polling);
        if (polled < 0 && errno == EINTR) {
            follow_a_stop(pid, terminal);
            continue;
        }
        if (polled == 0) continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        text.append(buffer, size_t(n));
    }
}

// Waits until the child `pid` has ended, following its stops, and leaves it to be reaped.
void wait_for_the_end(pid_t pid, console::LentTerminal* terminal) {
    for (;;) {
        siginfo_t info{};
        if (waitid(P_PID, id_t(pid), &info, WEXITED | WSTOPPED | WNOWAIT) != 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (info.si_code != CLD_STOPPED) return;
        follow_a_stop(pid, terminal);
    }
}

[[noreturn]] void be_the_child(const ChildWork& work, machine::CodePlace& place, int report_fd, int errors_fd,
                               pid_t parent) {
    // Should the player end without a word (SIGKILL), the run ends too, giving the terminal back.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(status::fault);
    if (errors_fd >= 0) dup2(errors_fd, STDERR_FILENO);
    for (int s : crash_signals) std::signal(s, SIG_DFL);
    std::string handed_over;
    try {
        handed_over = work(place);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::fflush(nullptr);
        _exit(status::fault);
    }
    formats::write_all(report_fd, handed_over.data(), handed_over.size()); // a parent gone reads nothing
    close(report_fd);
    std::fflush(nullptr);
    _exit(0);
}

// What the child wrote to `fd`, a file of its standard error's own.
std::string held_errors(int fd) {
    std::string text;
    if (fd < 0) return text;
    char buffer[4096];
    ssize_t n;
    for (off_t at = 0; (n = pread(fd, buffer, sizeof buffer, at)) > 0; at += n) text.append(buffer, size_t(n));
    return text;
}

std::string signal_name(int signal_number) {
    if (signal_number == SIGRTMIN) return "SIGRTMIN";
    if (signal_number > SIGRTMIN && signal_number <= SIGRTMAX)
        return "SIGRTMIN+" + std::to_string(signal_number - SIGRTMIN);
    const char* abbreviation = sigabbrev_np(signal_number);
    return abbreviation ? std::string("SIG") + abbreviation : "signal " + std::to_string(signal_number);
}

// The child while it runs: the handlers that pass signals on to it and that of SIGCHLD, in
// place from its start. Should this process leave early (an exception while it reads), the
// child is ended and reaped, and the handlers and the signal mask are put back, so that none is
// left pointing at a process that is gone.
class RunningChild {
public:
    // Signals `held` are blocked as it starts; `before` is the mask to put back.
    RunningChild(pid_t pid, const std::vector<int>& passed, std::vector<struct sigaction>& previous,
                 const sigset_t& held, const sigset_t& before)
        : pid_(pid), passed_(passed), previous_(previous), held_(held), before_(before) {
        child_pid = pid;
        passed_on = 0;
        struct sigaction passing {}, waking {};
        passing.sa_sigaction = pass_on;
        passing.sa_flags = SA_SIGINFO;
        sigemptyset(&passing.sa_mask);
        for (size_t i = 0; i < passed.size(); ++i) {
            sigaction(passed[i], nullptr, &previous[i]);
            // Only a signal with its default action: one that this process ignores (SIGINT of
            // a background job) stays ignored, and one that it handles itself stays its own.
            if (!(previous[i].sa_flags & SA_SIGINFO) && previous[i].sa_handler == SIG_DFL)
                sigaction(passed[i], &passing, nullptr);
        }
        waking.sa_handler = on_child;
        sigemptyset(&waking.sa_mask);
        sigaction(SIGCHLD, &waking, &previous_child_);
        sigset_t waiting = before;
        sigaddset(&waiting, SIGCHLD);
        polling_ = before;
        sigdelset(&polling_, SIGCHLD);
        sigprocmask(SIG_SETMASK, &waiting, nullptr);
    }
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;

    ~RunningChild() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            reap();
        }
        for (size_t i = 0; i < passed_.size(); ++i) sigaction(passed_[i], &previous_[i], nullptr);
        sigaction(SIGCHLD, &previous_child_, nullptr);
        sigprocmask(SIG_SETMASK, &before_, nullptr);
    }

    // The signal mask to poll with: that of before, SIGCHLD let through.
    const sigset_t& polling() const { return polling_; }

    // The wait status of the child, which has ended (wait_for_the_end). Nothing is passed on
    // from here: the signals are held back and child_pid is cleared before the PID is freed.
    int reap() {
        sigprocmask(SIG_BLOCK, &held_, nullptr);
        child_pid = 0;
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = 0;
        return status;
    }

private:
    pid_t pid_;
    const std::vector<int>& passed_;
    std::vector<struct sigaction>& previous_;
    struct sigaction previous_child_ {};
    const sigset_t& held_;
    const sigset_t& before_;
    sigset_t polling_;
};

} // namespace

bool is_fault_signal(int signal_number) {
    return std::find(std::begin(crash_signals), std::end(crash_signals), signal_number) != std::end(crash_signals);
}

void end_by_signal(int signal_number) {
    std::fflush(nullptr);
    std::signal(signal_number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal_number);
    _exit(128 + signal_number); // a signal that cannot end a process
}

ChildEnd run_in_child(const ChildWork& work, std::optional<std::chrono::milliseconds> time_limit,
                      console::LentTerminal* terminal) {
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

    // What may throw is made before the child starts.
    const std::vector<int> passed = passed_signals();
    std::vector<struct sigaction> previous(passed.size());
    std::string handed_over;

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("cannot make a pipe to a child: ") + std::strerror(errno));
    termios settings{};
    const bool on_terminal = tcgetattr(STDIN_FILENO, &settings) == 0;
    // The child's standard error, held: none when no such file can be made.
    const int errors_fd = memfd_create("child-stderr", MFD_CLOEXEC);
    struct CloseErrors {
        int fd;
        ~CloseErrors() {
            if (fd >= 0) close(fd);
        }
    } close_errors{errors_fd};

    // The signals passed on are held back until the handlers that pass them on are in place.
    sigset_t held, before;
    sigemptyset(&held);
    for (int s : passed) sigaddset(&held, s);
    sigaddset(&held, SIGCHLD);
    sigprocmask(SIG_BLOCK, &held, &before);
    std::fflush(nullptr); // nothing written before is written twice
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        be_the_child(work, place, fds[1], errors_fd, parent);
    }
    close(fds[1]);
    if (pid < 0) {
        const int error = errno;
        close(fds[0]);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        throw std::runtime_error(std::string("cannot start a child: ") + std::strerror(error));
    }

    bool in_time = false;
    int wait_status = 0, ending_signal = 0;
    {
        RunningChild running(pid, passed, previous, held, before);
        struct Reading {
            int fd;
            void close() {
                if (fd >= 0) ::close(fd);
                fd = -1;
            }
            ~Reading() { close(); }
        } reading{fds[0]};
        in_time = read_all(reading.fd, pid, handed_over, deadline, running.polling(), terminal);
        if (!in_time) kill(pid, SIGKILL);
        reading.close(); // a child that still writes is not held up by a full pipe
        wait_for_the_end(pid, terminal);
        wait_status = running.reap();
        ending_signal = passed_on; // final: the signals stay held back until the handlers are put back
    }

    ChildEnd end;
    end.place = place.load();
    end.errors = held_errors(errors_fd);
    end.finished = in_time && WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0;
    // A child ended before it gave the terminal back (SIGKILL) left the modes it set.
    if (terminal) terminal->take_back();
    if (ending_signal != 0) { // the child ended by it, or had ended just before
        if (on_terminal) tcsetattr(STDIN_FILENO, TCSADRAIN, &settings);
        formats::write_all(STDERR_FILENO, end.errors.data(), end.errors.size());
        end_by_signal(ending_signal);
    }
    if (end.finished) {
        end.handed_over = std::move(handed_over);
        return end;
    }
    end.out_of_time = !in_time;
    end.by_signal = WIFSIGNALED(wait_status) && in_time;
    if (end.by_signal) end.signal_number = WTERMSIG(wait_status);
    end.failure = !in_time        ? "more than " + std::to_string(time_limit->count()) + " ms"
                  : end.by_signal ? signal_name(end.signal_number)
                                  : "exit status " + std::to_string(WEXITSTATUS(wait_status));
    if (on_terminal) tcsetattr(STDIN_FILENO, TCSADRAIN, &settings);
    return end;
}

} // namespace players
