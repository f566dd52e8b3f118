#include "fuzz/file_run.h"

#include "machine/key_script.h"

namespace fuzz {
namespace {

// The printers that take bytes have paper for this many; then they report a time-out, as one
// switched off does. A printout is finite, but a stored left margin of 65,535 blanks before
// every line (which the print dialog allows) would fill gigabytes.
constexpr size_t paper = 64 * 1024;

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

} // namespace

std::string check_and_run(const ScriptedRun& run, std::span<const uint8_t> file) {
    if (!run.program.kind->check(file).empty()) return {}; // refused, with what is wrong with it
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
    const machine::RunEnd end = players::run_program(pc, run.program, players::Engine::native);
    if (keys.too_many())
        return "the run looked at the keyboard more than " + std::to_string(most_keyboard_looks) +
               " times: the file is far slower to run than it should be";
    if (end == machine::RunEnd::fault || end == machine::RunEnd::running)
        return "the run of a file that the check accepts ended in a fault: " + pc.fault_message();
    return {};
}

} // namespace fuzz
