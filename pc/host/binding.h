// The binding's hold on the machine that runs the program now: the one piece of global state
// that the host binding keeps (see native_run.h for how it is set), with what it keeps for that
// run.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "machine/machine.h"
#include "pc/pc.h"

namespace pc::host {

// The machine the program runs on; stops the process when there is none (a program routine
// called outside run_native and ScopedMachine). Inline: the program's every memory access asks
// for it.
extern machine::Machine* running_machine;
[[noreturn]] void no_machine_running();
inline machine::Machine& current_machine() {
    if (running_machine == nullptr) [[unlikely]]
        no_machine_running();
    return *running_machine;
}
// Leaves the run when the machine says it has ended.
void check_run();
// Raises interrupt `number` with `regs` on the current machine as the CPU does, through the
// vector table (interrupts.cpp), then check_run().
void call(uint8_t number, machine::Regs& regs);

// What the binding keeps for the program that runs now.
struct RunState {
    // The handlers of the program's that handler_address has named, in order: handler k
    // stands at handler_address_of(k).
    std::vector<InterruptHandler> handlers;
    // The stack that native code stands for: where the program moved its stack (segment 0: the
    // program segment), less the frames of the handlers that run now.
    uint16_t stack_segment = 0;
    uint16_t stack_pointer = 0xFFFE;
    // What the interrupts that the machine raised want to be told when their handlers return.
    std::vector<std::function<void(const machine::Regs&)>> raised_returns;
};
RunState& run_state();

} // namespace pc::host
