// The four printer and serial ports of the simulated PC. Each keeps the bytes it took (for
// tests) and may pass them on to a destination: a file to append to, or a command started
// without a shell that reads them on its standard input. Its status can be scripted.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace machine {

enum class PortId : uint8_t { lpt1, lpt2, com1, com2 };

// What a port reports when the program sends it a byte.
enum class PortFault : uint8_t {
    none,         // takes the byte
    timeout,      // parallel: status bit 0; serial: status bit 7. The byte is not taken
    io_error,     // parallel: status bit 3. The byte is not taken
    out_of_paper, // parallel: status bit 5 alone. The byte is taken
};

class Destination; // where taken bytes go besides the kept copy

class Port {
public:
    Port();
    ~Port();
    // Status script: report `fault` for the next `times` attempts (forever when times < 0),
    // then take bytes normally.
    void set_fault(PortFault fault, int times = -1);
    // Pass taken bytes on: append to a file, or pipe into a command ("|lp -d x": words split
    // on blanks, started without a shell). Throws std::runtime_error when it cannot be opened.
    void send_to_file(const std::string& path);
    void send_to_command(const std::string& command_line);
    // The answer to one attempt to send `byte`: the BIOS status byte (AH).
    uint8_t send(uint8_t byte, bool serial);
    const std::vector<uint8_t>& bytes() const { return bytes_; } // every byte taken
    int attempts() const { return attempts_; }
    // Closes the destination (flushes a file, closes a command's input and waits for it).
    void close();

private:
    PortFault fault_ = PortFault::none;
    int fault_times_ = 0;
    int attempts_ = 0;
    std::vector<uint8_t> bytes_;
    std::unique_ptr<Destination> destination_;
};

} // namespace machine
