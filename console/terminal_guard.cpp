#include "console/terminal_guard.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace console::guard {
namespace {

// What a signal handler needs to give the terminal back: only plain data, and only calls that
// are safe inside a handler (write, tcsetattr, dup2, read, lseek, close, sigaction, raise).
struct Restore {
    volatile sig_atomic_t active = 0;
    termios original{};
    char sequence[512] = {}; // leaves the mouse modes, the keypad mode and the alternate screen
    size_t sequence_length = 0;
    int saved_stderr = -1;    // the process's standard error while it is held back
    int held_stderr = -1;     // what was written to standard error meanwhile
};
Restore restore;
volatile sig_atomic_t taken_here = 0;
volatile sig_atomic_t* taken = &taken_here; // see keep_taken_in

// The signals whose default action ends the process, but for the real-time ones (added at run
// time): each gives the terminal back first, then ends the process as it would have.
constexpr int fixed_ending_signals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,
                                        SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM,
                                        SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS};
// Faults that come again when their handler returns: the instruction that caused one runs again.
constexpr int repeating_faults[] = {SIGILL, SIGBUS, SIGFPE, SIGSEGV};
struct sigaction previous_actions[NSIG];

// Every signal that ends the process, and the ones that stop and continue it.
std::vector<int> handled_signals() {
    std::vector<int> out = ending_signals();
    out.push_back(SIGTSTP);
    out.push_back(SIGCONT);
    out.push_back(SIGWINCH);
    return out;
}

// A size change is told through a pipe, so that a wait for input ends at once when the window
// changes. The terminal's own handler is ours: ncurses then never looks at the size while it
// draws, which matters because it draws into a frame buffer (see Terminal::flush).
// SIGCONT is told the same way: the terminal is then set up again and drawn whole.
int resize_pipe[2] = {-1, -1};
volatile sig_atomic_t continued = 0;

void wake_reader() {
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = write(resize_pipe[1], &byte, 1);
}

void on_resize(int) {
    const int saved = errno;
    wake_reader();
    errno = saved;
}

void on_continue(int) {
    const int saved = errno;
    continued = 1;
    wake_reader();
    errno = saved;
}

// Gives the terminal back when the process ends while the guard is armed.
void restore_now() {
    if (!restore.active) return;
    restore.active = 0;
    write_all(STDOUT_FILENO, restore.sequence, restore.sequence_length);
    set_terminal(restore.original);
    *taken = 0;
    give_back_stderr();
}

void on_fatal_signal(int signal_number, siginfo_t* info, void*) {
    const int saved = errno;
    restore_now();
    // End the process as the signal would have without us: under the action it had before ours
    // (the default, or a handler of its own such as a sanitizer's, which then reports). The
    // signal is blocked while this handler runs. A fault of this process comes again by itself
    // once the handler returns; a signal sent to it is sent again, and comes then.
    sigaction(signal_number, &previous_actions[signal_number], nullptr);
    if (!fault_repeats_on_return(signal_number, info)) std::raise(signal_number);
    errno = saved;
}

// SIGTSTP (a suspend from outside; Ctrl-Z is a key of the program): the terminal is given back
// while the process stands stopped. SIGCONT then has it set up again.
void on_stop(int) {
    const int saved = errno;
    if (restore.active) {
        write_all(STDOUT_FILENO, restore.sequence, restore.sequence_length);
        set_terminal(restore.original);
        *taken = 0;
    }
    // Stopped as without a handler; then this handler is put back as it was (SA_RESTART kept).
    struct sigaction stop_by_default {}, mine {};
    stop_by_default.sa_handler = SIG_DFL;
    sigemptyset(&stop_by_default.sa_mask);
    sigaction(SIGTSTP, &stop_by_default, &mine);
    std::raise(SIGTSTP);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr); // the process stops here, until continued
    sigaction(SIGTSTP, &mine, nullptr);
    // Set up again, also when the process did not stop (a process group without a shell that
    // could continue it is not stopped).
    if (restore.active) *taken = 1;
    continued = 1;
    wake_reader();
    errno = saved;
}

// Our action for a signal that the guard takes.
struct sigaction action_for(int signal_number) {
    struct sigaction action {};
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    switch (signal_number) {
    case SIGTSTP: action.sa_handler = on_stop; break;
    case SIGCONT: action.sa_handler = on_continue; break;
    case SIGWINCH: action.sa_handler = on_resize; break;
    default:
        action.sa_sigaction = on_fatal_signal;
        action.sa_flags |= SA_SIGINFO;
        break;
    }
    return action;
}

} // namespace

std::vector<int> ending_signals() {
    std::vector<int> out(std::begin(fixed_ending_signals), std::end(fixed_ending_signals));
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) out.push_back(s);
    return out;
}

bool fault_repeats_on_return(int signal_number, const siginfo_t* info) {
    return info != nullptr && info->si_code > 0 &&
           std::find(std::begin(repeating_faults), std::end(repeating_faults), signal_number) !=
               std::end(repeating_faults);
}

void write_all(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        length -= size_t(n);
    }
}

bool in_background() {
    const pid_t foreground = tcgetpgrp(STDIN_FILENO);
    return foreground > 0 && foreground != getpgrp();
}

void set_terminal(const termios& settings) {
    while (tcsetattr(STDIN_FILENO, TCSADRAIN, &settings) != 0 && errno == EINTR) {
    }
}

void give_back_stderr() {
    if (restore.saved_stderr < 0) return;
    dup2(restore.saved_stderr, STDERR_FILENO);
    close(restore.saved_stderr);
    restore.saved_stderr = -1;
    lseek(restore.held_stderr, 0, SEEK_SET);
    char buffer[4096];
    ssize_t n;
    while ((n = read(restore.held_stderr, buffer, sizeof buffer)) > 0)
        write_all(STDERR_FILENO, buffer, size_t(n));
    close(restore.held_stderr);
    restore.held_stderr = -1;
}

void hold_stderr() {
    const int held = memfd_create("console-stderr", MFD_CLOEXEC);
    if (held < 0) return; // then standard error goes to the terminal as it comes
    restore.saved_stderr = dup(STDERR_FILENO);
    restore.held_stderr = held;
    dup2(held, STDERR_FILENO);
}

bool take_signals() {
    if (pipe2(resize_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    static bool at_exit_registered = false;
    if (!at_exit_registered) at_exit_registered = std::atexit(restore_now) == 0;
    for (const int signal_number : handled_signals()) {
        const struct sigaction action = action_for(signal_number);
        sigaction(signal_number, nullptr, &previous_actions[signal_number]);
        // A signal that the parent meant us to ignore (SIGINT and SIGQUIT of a background
        // job) stays ignored.
        if (previous_actions[signal_number].sa_handler != SIG_IGN) sigaction(signal_number, &action, nullptr);
    }
    return true;
}

void give_back_signals() {
    for (const int signal_number : handled_signals())
        sigaction(signal_number, &previous_actions[signal_number], nullptr);
    for (int& fd : resize_pipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

void block_signals(sigset_t& old) {
    sigset_t block;
    sigemptyset(&block);
    for (const int signal_number : handled_signals()) sigaddset(&block, signal_number);
    sigprocmask(SIG_BLOCK, &block, &old);
}

void arm(const termios& found, std::string_view leave_sequence) {
    restore.original = found;
    const size_t length = std::min(leave_sequence.size(), sizeof restore.sequence);
    std::memcpy(restore.sequence, leave_sequence.data(), length);
    restore.sequence_length = length;
    restore.active = 1;
}

void disarm() { restore.active = 0; }

const termios& found_settings() { return restore.original; }

void keep_taken_in(volatile sig_atomic_t* flag) { taken = flag ? flag : &taken_here; }

void set_taken(bool now_taken) { *taken = now_taken ? 1 : 0; }

int wake_fd() { return resize_pipe[0]; }

bool take_continued() {
    if (!continued) return false;
    continued = 0;
    return true;
}

} // namespace console::guard
