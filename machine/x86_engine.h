// The x86 engine: runs the real-mode code of a loaded program file under a CPU emulator on the
// simulated PC. Every interrupt the program raises goes through the vector table as on a PC;
// the vectors that still point at the machine's own entries (F000h:(n x 4)) are answered by
// Machine::interrupt, port I/O by Machine::port_in and port_out.
#pragma once
#include <cstdint>

#include "machine/machine.h"

namespace machine {

struct X86Options {
    // A program that runs this many blocks of code (straight runs of instructions) without
    // raising an interrupt is taken to be stuck and stopped with a fault.
    uint64_t block_budget = 20'000'000;
};

// Runs the program loaded into `machine` (Machine::load) from its entry, with the registers
// as DOS leaves them, until the run ends as on the native engine: the program terminates, or
// it waits for a key that its key source no longer holds. A program that cannot go on (an
// invalid instruction, a processor exception, a halt, an access beyond the first megabyte, or
// no interrupt for block_budget blocks) ends the run with a fault naming where it stood.
// Returns machine.run_end(). Throws std::runtime_error only when the emulator cannot be set up.
RunEnd run_x86(Machine& machine, const X86Options& options = {});

} // namespace machine
