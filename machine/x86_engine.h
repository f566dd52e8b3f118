// The x86 engine: runs the real-mode code of a loaded program file under a CPU emulator on the
// simulated PC. Every interrupt the program raises goes through the vector table as on a PC;
// the vectors that still point at the machine's own entries (F000h:(n x 4)) are answered by
// Machine::interrupt, port I/O by Machine::port_in and port_out.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "machine/machine.h"

namespace machine {

// The sanitizer build (the second tree of `make test`) runs the engine's callbacks, and the
// emulator's memory allocations they cause, about ten times slower while the suite runs in
// parallel: finite work gets as much more time there before the engine gives up on it.
#ifdef SANITIZER_BUILD
inline constexpr int give_up_scale = 10;
#else
inline constexpr int give_up_scale = 1;
#endif

// Where the program's code stands: the segment (high half) and the offset (low half) of the
// block of code that the engine entered last, kept up to date as the program runs. Should
// the emulator library itself crash (on code that a changed file makes it translate), a
// process that runs the engine in a child of its own still names the place. The segment is
// read again only when the code leaves the 64 KB that the one read last covers: within them
// the address names the same byte, whichever segment the program reached it with.
using CodePlace = std::atomic<uint32_t>;

// A place as segment:offset, "0800:052B".
std::string describe_place(uint32_t place);

// A program gets somewhere when it takes something from outside or gives something to it: a
// key that its key source put into the buffer, an idle call on an empty key buffer that the
// source answered (a step of a key script, a moment of a person's time), a byte that a port
// took. A program that goes watch_after of wall-clock time without getting anywhere is
// watched: should it come back to where it was with the same registers and the same memory,
// having looked at nothing that changes by itself meanwhile (the clock, a port's status), it
// would go round that way for ever, and it is stopped with a fault. Work that keeps changing
// something (a printout with a margin of 65,535 blanks after the user stopped it) goes on, and
// so does code that changes an operand of its own now and then; but a watched program that
// keeps writing into the code it runs is stopped: the emulator translates such code again
// after every write and keeps each translation, and a few million of them crash it. A program
// that goes give_up_after without getting anywhere is stopped all the same, whatever it does
// (milliseconds::max(): never), and so is one that runs give_up_after_blocks blocks of code
// without getting anywhere (0: no such limit). The count of blocks is the same on any machine,
// however fast or busy: a test that must end sets it and no time.
//
// code_place, when given, is where the engine keeps the place of the code it runs
// (CodePlace), for a process that watches the run from outside.
struct X86Options {
    std::chrono::milliseconds watch_after{200};
    std::chrono::milliseconds give_up_after{60'000 * give_up_scale};
    uint64_t give_up_after_blocks = 0;
    CodePlace* code_place = nullptr;
};

// Runs the program loaded into `machine` (Machine::load) from its entry, with the registers
// as DOS leaves them, until the run ends as on the native engine: the program terminates, or
// it waits for a key that its key source no longer holds. A program that cannot go on (an
// invalid instruction, a processor exception, a halt, an access beyond the first megabyte,
// getting nowhere or rewriting its code as X86Options tells) ends the run with a fault naming
// where it stood. Returns machine.run_end(). Throws std::runtime_error only when the emulator
// cannot be set up.
RunEnd run_x86(Machine& machine, const X86Options& options = {});

} // namespace machine
