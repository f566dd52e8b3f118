// Runs program code natively on the simulated PC: every platform call the program makes is
// answered by the machine, and the run ends at the first call after which the machine says it
// has ended (the program terminated, its keys ran out, or a fault).
#pragma once
#include "machine/machine.h"

namespace pc::host {

machine::RunEnd run_native(machine::Machine& machine, void (*entry)());

} // namespace pc::host
