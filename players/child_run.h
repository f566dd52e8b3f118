// A run in a child process. The emulator library under the x86 engine can crash on code that a
// changed file makes it translate (it aborts on some invalid encodings, for one), and no file
// may end a player by a signal: the run happens in a child, and the player waits for it. The
// child hands over what the run left (players/run_report.h); a child that ends without handing
// it over failed inside the emulator, and the place of the code that it ran last
// (machine::CodePlace, kept in memory that both processes share) says where.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "console/lent_terminal.h"
#include "machine/x86_engine.h"

namespace players {

// How a child's run ended.
struct ChildEnd {
    bool finished = false;    // the work returned what `handed_over` holds
    std::string handed_over;
    std::string failure;      // else how the child ended: "SIGSEGV", "exit status 1"
    bool by_signal = false;   // ... and whether a signal ended it
    int signal_number = 0;    // ... which one
    bool out_of_time = false; // ... or this process ended it at the time limit
    uint32_t place = 0;       // where the program's code stood last (machine::CodePlace)
    std::string errors;       // what the child wrote to standard error, held back until now
};

// The signals that the emulator library (or the processor under it) raises on code it fails
// on: SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP and SIGSYS. A child ended by another
// signal was ended from outside.
bool is_fault_signal(int signal_number);

// Ends this process by `signal_number` as the signal would without a handler (SIGKILL too).
[[noreturn]] void end_by_signal(int signal_number);

using ChildWork = std::function<std::string(machine::CodePlace& place)>;

// Runs `work` in a child process and waits for it. The work keeps the place of the code in
// `place` and returns what it hands over. An exception that leaves it ends the child with
// status::fault after the message (what()) on standard error. A signal of a crash ends the
// child as the signal does, with no handler of a sanitizer between (the terminal's own
// handlers, set later, give the terminal back first).
//
// While the child runs, a signal sent to this process that would end it (one whose action is
// the default) is passed on to the child, and once the child has ended, this process ends by
// the signal too, as it would have without a child. SIGTSTP and SIGCONT are passed on as
// well, and a child that stops stops this process too, until it is continued (SIGSTOP, which
// no process can catch, stops this process alone: the child's terminal then stops it once it
// finds the shell holding the terminal). With `terminal`, a child stopped with the terminal in
// its modes (SIGSTOP sent to it) has it given back before this process stops. With a time
// limit, a child that runs longer is ended (SIGKILL). After a child that did not finish, the
// terminal's settings (when standard input is a terminal) are put back as they were before it;
// with `terminal`, lent to the child, whatever the child left of its modes is given back as
// well, however it ended. What the child writes to standard error is held back
// (ChildEnd::errors), so that it can follow what this process says of the run; before this
// process ends by a signal passed on, it is written out. Throws std::runtime_error when no child can be started.
ChildEnd run_in_child(const ChildWork& work, std::optional<std::chrono::milliseconds> time_limit = {},
                      console::LentTerminal* terminal = nullptr);

} // namespace players
