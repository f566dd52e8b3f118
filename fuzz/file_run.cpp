#include "fuzz/file_run.h"

#include <chrono>

#include "machine/key_script.h"
#include "players/child_run.h"

namespace fuzz {
namespace {

// The printers that take bytes have paper for this many; then they report a time-out, as one
// switched off does. A printout is finite, but a stored left margin of 65,535 blanks before
// every line (which the print dialog allows) would fill gigabytes.
constexpr size_t paper = 64 * 1024;

// A file whose code is changed may loop without end, changing its memory as it goes: the x86
// engine gives up on it this soon (it gives any finite work of a sound file far longer). A
// change may also make its work long but finite (a printout behind a margin that the stored
// print state no longer limits), which takes many times as long as on the native engine: the
// run of one file ends after run_limit all the same.
constexpr std::chrono::seconds x86_give_up{5};
constexpr std::chrono::seconds run_limit{20};

// A run may look at the keyboard (a key script's step, a poll, an idle call) this many times.
// Every run that does what it must looks now and then: a printout drains the keyboard after
// every byte, also after it was stopped, a wait idles. A run that needs more is a slow input,
// and a failure as such. The limit is a count, not a time, so that it holds however fast or
// busy the machine is; the slowest runs that do what they must, a roll printed twice behind a
// margin of 65,535 blanks, look about 7.6 million times.
constexpr uint64_t most_keyboard_looks = uint64_t(1) << 25;

// The run's key script, counting the looks; past the limit it stops the run.
class CountedKeys : public machine::KeySource {
public:
    explicit CountedKeys(std::string_view keys) : script_(keys) {}
    bool supply(machine::Machine& pc, machine::KeyWait how) override {
        if (++looks_ > most_keyboard_looks) {
            pc.stop();
            return false;
        }
        return script_.supply(pc, how);
    }
    bool too_many() const { return looks_ > most_keyboard_looks; }

private:
    machine::KeyScript script_;
    uint64_t looks_ = 0;
};

// Sets up the simulated PC as the file targets run a file, loads `file` and runs it; empty, or
// what went wrong: the loader refused a file that the check accepted, or the run looked at the
// keyboard too often (a slow input; where a changed file's code may do long work, as on the
// x86 target, the run is only stopped).
std::string set_up_and_run(const ScriptedRun& run, std::span<const uint8_t> file, players::Engine engine,
                           const machine::X86Options& x86, machine::RunEnd& end, std::string& fault) {
    machine::MachineOptions options = run.options;
    options.virtual_clock = true;
    machine::Machine pc(options);
    try {
        pc.load(file, "");
    } catch (const machine::LoadError& e) {
        return std::string("the check accepts a file that the loader refuses: ") + e.what();
    }
    for (const machine::PortId id : {machine::PortId::lpt1, machine::PortId::com2}) {
        machine::Port& port = pc.port(id);
        port.on_take = [&port](size_t taken) {
            if (taken >= paper) port.set_fault(machine::PortFault::timeout);
        };
    }
    pc.port(machine::PortId::lpt2).set_fault(machine::PortFault::timeout);
    pc.port(machine::PortId::com1).set_fault(machine::PortFault::io_error);
    CountedKeys keys(run.keys);
    pc.set_key_source(&keys);
    end = players::run_program(pc, run.program, engine, x86);
    fault = pc.fault_message();
    if (keys.too_many() && engine == players::Engine::native)
        return "the run looked at the keyboard more than " + std::to_string(most_keyboard_looks) +
               " times: the file is far slower to run than it should be";
    return {};
}

} // namespace

std::string check_and_run(const ScriptedRun& run, std::span<const uint8_t> file) {
    if (!run.program.kind->check(file).empty()) return {}; // refused, with what is wrong with it
    machine::RunEnd end = machine::RunEnd::running;
    std::string fault;
    if (std::string wrong = set_up_and_run(run, file, players::Engine::native, {}, end, fault); !wrong.empty())
        return wrong;
    if (end == machine::RunEnd::fault || end == machine::RunEnd::running)
        return "the run of a file that the check accepts ended in a fault: " + fault;
    return {};
}

std::string check_and_run_x86(const ScriptedRun& run, std::span<const uint8_t> file) {
    if (!run.program.kind->check(file).empty()) return {};
    players::ChildEnd child;
    try {
        child = players::run_in_child([&](machine::CodePlace& place) {
            machine::RunEnd end = machine::RunEnd::running;
            std::string fault;
            return set_up_and_run(run, file, players::Engine::x86,
                                  {.give_up_after = x86_give_up, .code_place = &place}, end, fault);
        }, run_limit);
    } catch (const std::exception& e) {
        return e.what();
    }
    if (child.finished) return child.handed_over;
    // The emulator library failed on the file's code, or the code's work took too long.
    if (child.by_signal || child.out_of_time) return {};
    return "the run on the x86 engine ended in " + child.failure + " without finishing, in the code from " +
           machine::describe_place(child.place) + "; it wrote:\n" + child.errors;
}

} // namespace fuzz
