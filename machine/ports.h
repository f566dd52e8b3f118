// The four printer and serial ports of the simulated PC. Each keeps the bytes it took (for
// tests) and may pass them on to a destination: a file to append to, or a command started
// without a shell that reads them on its standard input. Its status can be scripted.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace machine {

enum class PortId : uint8_t { lpt1, lpt2, com1, com2 };

// What a port reports when the program sends it a byte.
enum class PortFault : uint8_t {
    none,         // takes the byte
    timeout,      // parallel: status bit 0; serial: status bit 7. The byte is not taken
    io_error,     // parallel: status bit 3; serial: a time-out. The byte is not taken
    out_of_paper, // parallel: status bit 5 alone; serial: normal status. The byte is taken
};

// Status bytes (AH) of the BIOS printer and serial services.
constexpr uint8_t parallel_ready = 0x90;     // not busy, selected
constexpr uint8_t parallel_timeout = 0x01;
constexpr uint8_t parallel_io_error = 0x08;
constexpr uint8_t parallel_out_of_paper = 0x20;
constexpr uint8_t serial_ready = 0x60;       // transmitter holding and shift registers empty
constexpr uint8_t serial_timeout = 0x80;

class Destination; // where taken bytes go besides the kept copy

class Port {
public:
    Port();
    ~Port();
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    // Status script: report `fault` for the next `times` attempts (forever when times < 0),
    // then take bytes normally. set_fault(PortFault::none) takes bytes from now on.
    void set_fault(PortFault fault, int times = -1);
    // Pass taken bytes on: append to a file, or pipe into a command ("|lp -d x": words split
    // on blanks, started without a shell; the leading '|' is optional). The command writes its
    // standard output and error to the descriptors given, or where this process writes its own
    // (-1). Throws std::runtime_error naming the file or command when it cannot be opened or
    // started.
    void send_to_file(const std::string& path);
    void send_to_command(const std::string& command_line, int output_fd = -1, int error_fd = -1);
    // The answer to one attempt to send `byte`: the BIOS status byte (AH).
    uint8_t send(uint8_t byte, bool serial);
    // The status a status request reports now, without an attempt.
    uint8_t status(bool serial) const;
    const std::vector<uint8_t>& bytes() const { return bytes_; } // every byte taken
    int attempts() const { return attempts_; }
    // Called after each byte the port takes, with the number taken so far (1 for the first):
    // a test presses a key here while a printout is under way.
    std::function<void(size_t taken)> on_take;
    // Closes the destination (flushes a file, closes a command's input and waits for it).
    void close();
    // What went wrong with the destination (it could not be written, or the command failed);
    // empty when nothing did. The kept bytes are complete either way.
    const std::string& destination_error() const { return destination_error_; }

private:
    PortFault fault_ = PortFault::none;
    int fault_times_ = 0;
    int attempts_ = 0;
    std::vector<uint8_t> bytes_;
    std::unique_ptr<Destination> destination_;
    std::string destination_error_;
};

} // namespace machine
