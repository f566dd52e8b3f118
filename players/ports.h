// The player's side of the simulated PC's ports: where the command line sends the bytes that
// the program prints on each port, and the ports connected there for a run.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "machine/machine.h"
#include "players/held_output.h"

namespace players {

constexpr int port_count = 4; // LPT1, LPT2, COM1, COM2, in the order of machine::PortId
extern const char* const port_names[port_count];   // "LPT1", ...
extern const char* const port_options[port_count]; // "--lpt1", ...

// Where the bytes of one port go, as --lpt1 and its kin give it: FILE, |COMMAND, :timeout or
// :ioerror (players/options.cpp reads it).
struct PortDestination {
    enum class Kind : uint8_t {
        timeout,  // the port reports a time-out for every byte, as one with no printer does
        io_error, // the port reports an I/O error for every byte
        file,     // appended to the file `target`
        command,  // on the standard input of the command line `target`
    };
    Kind kind = Kind::timeout;
    std::string target;
};

// The ports of a simulated PC connected to their destinations. While the terminal shows the
// program, what a print command writes to its standard output and error would land on the
// screen: it is held back, and shown once the ports are closed.
class ConnectedPorts {
public:
    // Throws std::runtime_error naming a file that cannot be opened or a command that cannot be
    // started.
    void connect(machine::Machine& pc, const std::array<PortDestination, port_count>& destinations,
                 bool hold_command_output);
    // Ends the destinations (a print command is waited for), then writes the print commands'
    // held output to `out` and their held error to `err`.
    void close(machine::Machine& pc, std::ostream& out, std::ostream& err);

private:
    struct Held {
        HeldOutput output, error;
    };
    std::unique_ptr<Held> held_; // none: the commands write where this process does
};

} // namespace players
