// The x86 engine: runs the real-mode code of a loaded program file under a CPU emulator on the
// simulated PC. Every interrupt the program raises goes through the vector table as on a PC;
// the vectors that still point at the machine's own entries (F000h:(n x 4)) are answered by
// Machine::interrupt, port I/O by Machine::port_in and port_out.
#pragma once
#include <cstdint>

#include "machine/machine.h"

namespace machine {

// A program gets somewhere when it takes something from outside or gives something to it: a
// key that its key source put into the buffer, an idle call on an empty key buffer that the
// source answered (a step of a key script, a moment of a person's time), a byte that a port
// took. One that runs block_budget blocks of code (straight runs of instructions), or has
// call_budget BIOS and DOS calls answered, without getting anywhere is taken to be stuck and
// stopped with a fault; a loop of calls reaches its limit in about a second, a loop of code in
// a few. Both lie ten times and more above the longest stretch that our own programs run
// without getting anywhere.
struct X86Options {
    uint64_t block_budget = 20'000'000;
    uint64_t call_budget = 2'000'000;
};

// Runs the program loaded into `machine` (Machine::load) from its entry, with the registers
// as DOS leaves them, until the run ends as on the native engine: the program terminates, or
// it waits for a key that its key source no longer holds. A program that cannot go on (an
// invalid instruction, a processor exception, a halt, an access beyond the first megabyte, or
// getting nowhere for block_budget blocks or call_budget calls) ends the run with a fault
// naming where it stood.
// Returns machine.run_end(). Throws std::runtime_error only when the emulator cannot be set up.
RunEnd run_x86(Machine& machine, const X86Options& options = {});

} // namespace machine
