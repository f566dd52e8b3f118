// What gives the terminal back however the process ends or stops, for the one open Terminal:
// handlers for every signal that ends the process (each gives the terminal back, then ends the
// process as the signal would have), for a stop from outside (SIGTSTP: the terminal given back
// while the process stands) and for SIGCONT and SIGWINCH, which wake the reader through a pipe.
// What a handler needs is kept as plain data and used only with calls that are safe there.
// Meanwhile the process's standard error is held, and shown once the terminal is back.
#pragma once
#include <csignal>
#include <cstddef>
#include <string_view>
#include <termios.h>
#include <vector>

namespace console::guard {

// The signals whose default action ends the process, the real-time ones included: the guard
// gives the terminal back on each, and a player that runs its program in a child passes each on.
std::vector<int> ending_signals();
// True for a fault of this process (not a signal sent to it) that comes again by itself once
// its handler returns, as the instruction that caused it runs again. Safe in a signal handler.
bool fault_repeats_on_return(int signal_number, const siginfo_t* info);

// Installs the handlers (before ncurses, which then leaves these signals alone); false when the
// wake pipe cannot be made. give_back_signals puts the earlier actions back.
bool take_signals();
void give_back_signals();
// Blocks every signal that the guard takes; `old` is the mask before.
void block_signals(sigset_t& old);

// From now on the process's end gives the terminal back: `found` its settings as found,
// `leave_sequence` what leaves the modes the program set. disarm: the Terminal gave it back.
void arm(const termios& found, std::string_view leave_sequence);
void disarm();
const termios& found_settings();

// Whether the terminal may show the program's modes, kept where `flag` points (memory that a
// process which lent its terminal to this one shares with it): set before a Terminal takes the
// terminal over, cleared once the terminal is given back (also while the process stands
// stopped). Without a flag of its own the guard keeps it to itself.
void keep_taken_in(volatile sig_atomic_t* flag);
void set_taken(bool taken);

void hold_stderr();
void give_back_stderr();

// Readable when the window changed its size or the process was continued.
int wake_fd();
// True once after the process was continued (or a stop did not take): set the terminal up again.
bool take_continued();

// Another process group has the terminal on standard input: the shell took it back while this
// process's job stood stopped, or the job runs in the background.
bool in_background();

// Safe in a signal handler; both go on after an interrupting signal.
void write_all(int fd, const char* data, size_t length);
void set_terminal(const termios& settings); // TCSADRAIN on standard input

} // namespace console::guard
