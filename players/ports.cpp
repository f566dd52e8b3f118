/*
 * Connects each of the four ports, in PortId order, to a fault status, a file sink or a command
 * sink, as its destination says. When asked, it holds the commands' standard output and error in
 * memory files until close writes them out. close closes every port first, so each command has
 * finished writing before its held text is read.
 */
#include "players/ports.h"

#include <algorithm>

#include "players/port_sinks.h"

namespace players {

const char* const port_names[port_count] = {"LPT1", "LPT2", "COM1", "COM2"};
const char* const port_options[port_count] = {"--lpt1", "--lpt2", "--com1", "--com2"};

void ConnectedPorts::connect(machine::Machine& pc, const std::array<PortDestination, port_count>& destinations,
                             bool hold_command_output) {
    using Kind = PortDestination::Kind;
    const auto is_command = [](const PortDestination& destination) { return destination.kind == Kind::command; };
    // The memory files are made only when some port runs a command; without one, held_ stays empty
    // and close writes nothing of its own.
    if (hold_command_output && std::ranges::any_of(destinations, is_command)) held_ = std::make_unique<Held>();
    for (int p = 0; p < port_count; ++p) {
        machine::Port& port = pc.port(machine::PortId(p));
        const PortDestination& destination = destinations[p];
        switch (destination.kind) {
        case Kind::timeout: port.set_fault(machine::PortFault::timeout); break;
        case Kind::io_error: port.set_fault(machine::PortFault::io_error); break;
        case Kind::file: port.send_to(open_file_sink(destination.target)); break;
        case Kind::command:
            port.send_to(start_command_sink(destination.target, held_ ? held_->output.fd() : -1,
                                            held_ ? held_->error.fd() : -1));
            break;
        }
    }
}

void ConnectedPorts::close(machine::Machine& pc, std::ostream& out, std::ostream& err) {
    for (int p = 0; p < port_count; ++p) pc.port(machine::PortId(p)).close();
    if (!held_) return;
    out << held_->output.text();
    // Flushing out before writing err puts the held output ahead of the held error when both
    // streams reach the same place.
    out.flush();
    err << held_->error.text();
}

} // namespace players
