#include "fuzz/file_run.h"

#include "machine/key_script.h"

namespace fuzz {
namespace {

// The printers that take bytes have paper for this many; then they report a time-out, as one
// switched off does. A printout is finite, but a stored left margin of 65,535 blanks before
// every line (which the print dialog allows) would fill gigabytes.
constexpr size_t paper = 64 * 1024;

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
    machine::KeyScript script(run.keys);
    pc.set_key_source(&script);
    const machine::RunEnd end = players::run_program(pc, run.program, players::Engine::native);
    if (end == machine::RunEnd::fault || end == machine::RunEnd::running)
        return "the run of a file that the check accepts ended in a fault: " + pc.fault_message();
    return {};
}

} // namespace fuzz
