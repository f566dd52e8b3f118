/*
 * Holds the machine that program routines act on and the run state of native code, and leaves a
 * run by a long jump once the machine reports that it has ended. run_native and ScopedMachine both
 * save the current machine, exit and state and put them back afterwards, so one run can sit inside
 * another.
 */
#include "pc/host/native_run.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "pc/host/binding.h"

namespace pc::host {
namespace {

struct Current {
    std::jmp_buf* exit = nullptr; // where a run that ends is left; none under ScopedMachine
    RunState state;
};
Current current;

[[noreturn]] void stop(const std::string& why) {
    std::fprintf(stderr, "pc/host: %s\n", why.c_str());
    std::abort();
}

} // namespace

machine::Machine* running_machine = nullptr;

void no_machine_running() { stop("a program routine was called with no machine running"); }

// Runs after each platform call: while the machine still runs it returns at once, and an ended run
// jumps back into run_native, or aborts the process when no exit is set, as under ScopedMachine.
void check_run() {
    machine::Machine& m = current_machine();
    if (m.run_end() == machine::RunEnd::running) return;
    if (!current.exit) stop("the run ended outside run_native (" + machine::describe_end(m) + ")");
    std::longjmp(*current.exit, 1);
}

RunState& run_state() { return current.state; }

machine::RunEnd run_native(machine::Machine& m, const std::function<void()>& entry) {
    if (m.run_end() != machine::RunEnd::running) return m.run_end();
    Current outer = std::move(current);
    machine::Machine* const outer_machine = running_machine;
    std::jmp_buf exit;
    current = {&exit, {}};
    running_machine = &m;
    // setjmp returns 0 on entry; the long jump from check_run brings it back with 1, which skips
    // the fault line after entry().
    if (setjmp(exit) == 0) {
        entry();
        m.end_with_fault("the program returned from its entry instead of ending through DOS");
    }
    current = std::move(outer);
    running_machine = outer_machine;
    return m.run_end();
}

ScopedMachine::ScopedMachine(machine::Machine& m)
    : previous_machine_(running_machine), previous_exit_(current.exit), previous_state_(std::move(current.state)) {
    current = {nullptr, {}};
    running_machine = &m;
}

ScopedMachine::~ScopedMachine() {
    current = {static_cast<std::jmp_buf*>(previous_exit_), std::move(previous_state_)};
    running_machine = previous_machine_;
}

} // namespace pc::host
