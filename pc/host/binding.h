// The binding's hold on the machine that runs the program now: the one piece of global state
// that the host binding keeps (see native_run.h for how it is set).
#pragma once
#include <cstdint>

#include "machine/machine.h"

namespace pc::host {

// The machine the program runs on; stops the process when there is none (a program routine
// called outside run_native and ScopedMachine).
machine::Machine& current_machine();
// Leaves the run when the machine says it has ended.
void check_run();
// Raises interrupt `number` with `regs` on the current machine, then check_run().
void call(uint8_t number, machine::Regs& regs);

} // namespace pc::host
