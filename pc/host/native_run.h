// Runs program code natively on the simulated PC: every platform call the program makes is
// answered by the machine, and the run ends at the first call after which the machine says it
// has ended (the program terminated, its keys ran out, or a fault).
#pragma once
#include <functional>

#include "machine/machine.h"
#include "pc/host/binding.h"

namespace pc::host {

// Runs `entry` (the program's entry function, or a test's lambda) as the program on `machine`
// until the run ends; an entry that returns ends it with a fault. The run is left by a long
// jump out of the program's frames, which therefore hold nothing that needs a destructor
// (program code never does). A machine whose run has already ended is not run again.
machine::RunEnd run_native(machine::Machine& machine, const std::function<void()>& entry);

// Lets a test call program routines directly on `machine` for as long as it lives (restoring
// whatever machine was current before). A call after which the run has ended has nowhere to
// return to here: it stops the test process with a message; use run_native for runs that end.
class ScopedMachine {
public:
    explicit ScopedMachine(machine::Machine& machine);
    ~ScopedMachine();
    ScopedMachine(const ScopedMachine&) = delete;
    ScopedMachine& operator=(const ScopedMachine&) = delete;

private:
    machine::Machine* previous_machine_;
    void* previous_exit_;
    RunState previous_state_;
};

} // namespace pc::host
