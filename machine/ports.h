// The four printer and serial ports of the simulated PC. Each keeps the bytes it took (for
// tests) and may pass them on to a byte sink that whoever runs the machine gives it (a player
// gives a file or a print command). Its status can be scripted.
//
// A sink may hold bytes back and pass them on in blocks. The machine flushes its ports' sinks
// whenever the program waits for a key (the keyboard service 00h or 10h with an empty buffer,
// the DOS idle interrupt 28h; not a poll) and when the run ends, so that whatever the program
// printed is out by then.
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

// Where a port's taken bytes go besides the kept copy. What the sink does with them never
// changes what the port reports to the program.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // One byte the port took. Empty, or what went wrong.
    virtual std::string take(uint8_t byte) = 0;
    // Passes on every byte taken and held back so far. Empty, or what went wrong. A sink that
    // holds nothing back has nothing to do.
    virtual std::string flush() { return {}; }
    // No more bytes come (the port closes): what is held back is passed on first. Empty, or
    // what went wrong.
    virtual std::string finish() = 0;
};

class Port {
public:
    Port();
    ~Port();
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    // Status script: report `fault` for the next `times` attempts (forever when times < 0),
    // then take bytes normally. set_fault(PortFault::none) takes bytes from now on.
    void set_fault(PortFault fault, int times = -1);
    // Pass taken bytes on to `sink`, from now on (the sink before is closed first).
    void send_to(std::unique_ptr<ByteSink> sink);
    // The answer to one attempt to send `byte`: the BIOS status byte (AH).
    uint8_t send(uint8_t byte, bool serial);
    // The status a status request reports now, without an attempt.
    uint8_t status(bool serial) const;
    const std::vector<uint8_t>& bytes() const { return bytes_; } // every byte taken
    int attempts() const { return attempts_; }
    // Called after each byte the port takes, with the number taken so far (1 for the first):
    // a test presses a key here while a printout is under way.
    std::function<void(size_t taken)> on_take;
    // Passes on what the sink holds back (ByteSink::flush).
    void flush();
    // Finishes the sink and lets it go.
    void close();
    // The first thing that went wrong with the sink (as it took a byte, flushed or finished);
    // empty when nothing did. The kept bytes are complete either way.
    const std::string& destination_error() const { return destination_error_; }

private:
    void keep_error(std::string error);

    PortFault fault_ = PortFault::none;
    int fault_times_ = 0;
    int attempts_ = 0;
    std::vector<uint8_t> bytes_;
    std::unique_ptr<ByteSink> sink_;
    std::string destination_error_;
};

} // namespace machine
