#include "fuzz/file_run.h"

#include "machine/key_script.h"

namespace fuzz {

std::string check_and_run(const players::Program& program, std::span<const uint8_t> file, std::string_view keys) {
    if (!program.kind->check(file).empty()) return {}; // refused, with what is wrong with it
    machine::Machine pc;
    try {
        pc.load(file, "");
    } catch (const machine::LoadError& e) {
        return std::string("the check accepts a file that the loader refuses: ") + e.what();
    }
    pc.port(machine::PortId::lpt2).set_fault(machine::PortFault::timeout);
    pc.port(machine::PortId::com1).set_fault(machine::PortFault::io_error);
    machine::KeyScript script(keys);
    pc.set_key_source(&script);
    const machine::RunEnd end = players::run_program(pc, program, players::Engine::native);
    if (end == machine::RunEnd::fault || end == machine::RunEnd::running)
        return "the run of a file that the check accepts ended in a fault: " + pc.fault_message();
    return {};
}

} // namespace fuzz
