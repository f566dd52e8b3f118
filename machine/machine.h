// The simulated PC: memory, video, keyboard, printer and serial ports, clock, mouse and DOS, as
// the programs of this system use them. It knows nothing of publications: it loads a program
// file, answers interrupts with registers, and lets tests and front ends look at its state.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "machine/clock.h"
#include "machine/ports.h"
#include "machine/regs.h"

namespace machine {

class Machine;

// How the program looks at an empty BIOS key buffer.
enum class KeyWait {
    poll,     // keyboard service 01h: is a key waiting?
    idle,     // DOS idle interrupt 28h: nothing to do until a key comes
    blocking, // keyboard service 00h: wait for a key
};

// Supplies keys when the program finds the key buffer empty: a key script in tests, the
// terminal in the players. It pushes keys with Machine::push_key. It returns false when it has
// no key now and never will; a program that then idles or blocks ends its run (keys ran out).
// A blocking wait asks again (the virtual clock moving on by a tick each time) for as long as
// the source returns true without pushing a key.
// A source may end the run itself with Machine::stop (the person gave up); it then returns false.
// Before it is asked to wait (idle or blocking), the ports' sinks have passed on every byte the
// program printed (Port::flush); the run's end flushes them too.
class KeySource {
public:
    virtual ~KeySource() = default;
    virtual bool supply(Machine& machine, KeyWait how) = 0;
};

// Why a run ended.
enum class RunEnd {
    running,      // not ended yet
    terminated,   // the program ended through DOS (exit code kept)
    keys_ran_out, // the program waited for a key that its key source no longer holds
    fault,        // the program did something the machine cannot go on from (message kept)
    stopped,      // ended from outside the program: the person at the terminal gave up
};

// A program file was refused by the loader.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MachineOptions {
    bool mono = false;          // video mode 7 at B000h; else mode 3 with pages at B800h + 100h x page
    uint8_t active_page = 0;    // active display page of mode 3 (0-7)
    bool virtual_clock = true;  // virtual: advanced by idle calls and key polls; else real time
    bool mouse_present = false; // a mouse driver answers interrupt 33h
    std::optional<Clock::DateTime> clock_start = std::nullopt; // where the clock starts (Clock); none: its default
};

// DOS's own stack, in the low memory below the program, on which DOS raises the interrupts that
// it raises from inside itself with a stack of its own (24h).
constexpr uint16_t dos_stack_segment = 0x0060;
constexpr uint16_t dos_stack_top = 0x0800;

// An interrupt that the machine raises into the running program (Machine::raise).
struct RaisedInterrupt {
    uint8_t number;
    Regs regs; // the registers the handler gets
    // The service call during which it was raised was not carried out: when the handler
    // returns, the call is made again with the registers the handler returns (DOS after 23h).
    bool repeat_call = false;
    // Told the registers with which the handler returns (not for a repeated call).
    std::function<void(const Regs&)> returned;
    // The handler runs on DOS's own stack, not on the stack of the interrupted call.
    bool on_dos_stack = false;
};

constexpr uint32_t memory_size = 0x100000; // 1 MB of real-mode memory
constexpr uint16_t bios_data_segment = 0x0040;
constexpr uint16_t timer_tick_offset = 0x006C; // the BIOS timer tick count (32-bit) in that segment
// Every program runs in this segment: the block from it up to A000h (0x9800 paragraphs) holds
// the 0x10FA paragraphs that the readers need.
constexpr uint16_t fixed_program_segment = 0x0800;
constexpr uint16_t memory_top_segment = 0xA000; // end of conventional memory (640 KB)
// The interrupt vector table at 0000:0000 starts with entry n pointing at F000h:(n x 4), where
// the machine keeps an IRET byte (0xCF): a program that calls a vector it did not set ends up
// there. An engine that runs real-mode code may put trap bytes of its own at those addresses to
// hand such calls to Machine::interrupt.
constexpr uint16_t bios_vector_segment = 0xF000;

class Machine {
public:
    explicit Machine(const MachineOptions& options = {});
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // ---- Loading ----------------------------------------------------------------------------
    // Checks the MZ header of a program file of this system, places the image at offset
    // 0x0100 of the program segment, builds the program segment prefix with the command tail
    // (at 0x81, ended by CR, its length at 0x80; cut to 126 characters) and grants the memory
    // block up to A000h. The tail is what DOS passes after the program's name, normally with
    // its leading blank (" 3"). Throws LoadError naming what is wrong with the file.
    // Before any load the machine already holds a prefix with an empty tail and the block, so
    // program routines can be run on it directly.
    void load(std::span<const uint8_t> file, std::string_view command_tail);
    uint16_t program_segment() const { return psp_segment_; }
    // Registers as DOS leaves them at a program's entry (CS = DS = ES = SS = program segment,
    // IP 0100h, SP FFFEh; AX = BX = 0, CX = 00FFh, DX = program segment, SI = 0100h,
    // DI = FFFEh).
    struct EntryState {
        uint16_t cs, ip, ss, sp;
        Regs regs;
    };
    EntryState entry_state() const;

    // ---- Interrupts -------------------------------------------------------------------------
    // Answers interrupt `number` with the registers given, as the BIOS, DOS and the mouse
    // driver do; a call that nothing answers returns with the registers unchanged, and an
    // unknown DOS function returns carry set with AX = 1. Returns false when the run has ended
    // (see run_end()); the engine then stops executing the program at once. Never throws.
    bool interrupt(uint8_t number, Regs& regs);
    // Interrupts raised where a PC raises them: the BIOS raises 1Bh when Ctrl-Break is pressed
    // (push_key of its key code 0000h), DOS raises 23h when it sees Ctrl-C during a call that
    // checks for it, and a test may raise any, such as 24h for a critical error. The engine
    // that runs the program takes them one by one once the machine has answered the call during
    // which they were raised (one raised outside a call waits for the next): it runs whatever
    // the vector table names for them, as the CPU would, and then goes on.
    void raise(RaisedInterrupt interrupt);
    std::optional<RaisedInterrupt> take_raised();
    // Port I/O (only port 61h does something; other ports read FFh).
    uint8_t port_in(uint16_t port);
    void port_out(uint16_t port, uint8_t value);

    // ---- Memory -----------------------------------------------------------------------------
    // Addresses wrap at 1 MB, as on a PC with the A20 line off.
    static uint32_t linear(uint16_t segment, uint16_t offset) {
        return ((uint32_t(segment) << 4) + offset) & (memory_size - 1);
    }
    uint8_t read8(uint16_t segment, uint16_t offset) const { return mem_[linear(segment, offset)]; }
    uint16_t read16(uint16_t segment, uint16_t offset) const { // the offset wraps in its segment
        return uint16_t(read8(segment, offset) | read8(segment, uint16_t(offset + 1)) << 8);
    }
    void write8(uint16_t segment, uint16_t offset, uint8_t value) { mem_[linear(segment, offset)] = value; }
    void write16(uint16_t segment, uint16_t offset, uint16_t value) {
        write8(segment, offset, uint8_t(value));
        write8(segment, uint16_t(offset + 1), uint8_t(value >> 8));
    }
    uint8_t* memory() { return mem_.data(); } // the whole 1 MB, for the x86 engine
    // The BIOS timer tick count at 0040:006C, brought up to the clock first.
    uint32_t timer_ticks();
    // The program reads the tick count (0040:006C-006F) itself. On the virtual clock each such
    // read lets a 64th of a tick pass, so that a program waiting for the count to change sees
    // it change. Engines call this before every such read; it returns timer_ticks().
    uint32_t poll_timer();

    // ---- Video ------------------------------------------------------------------------------
    uint8_t video_mode() const;                      // 3 or 7
    uint8_t active_page() const;                     // 0 in mode 7
    uint16_t text_segment() const;                   // B000h, or B800h + 100h x active page
    std::array<uint8_t, 4000> text_page() const;     // character and attribute of each cell
    uint8_t char_at(int row, int column) const;      // active page
    uint8_t attr_at(int row, int column) const;      // active page
    std::string row_bytes(int row) const;            // the 80 character bytes of a row
    std::string screen_text() const;                 // the 25 rows as UTF-8 glyphs, one line each
    uint16_t cursor_pos(uint8_t page) const;         // DH row, DL column
    uint16_t cursor_shape() const;                   // CH start line, CL end line
    uint8_t border_colour() const;                   // BL of the last video service 0Bh/00h
    int bell_count() const;
    std::function<void()> on_bell; // called when the bell rings (teletype BEL)

    // ---- Keyboard ---------------------------------------------------------------------------
    void set_key_source(KeySource* source);     // not owned; none: the buffer alone
    bool push_key(uint16_t key);                // false when the 15-key buffer is full; 0000h: Ctrl-Break
    size_t keys_waiting() const;

    // ---- Printer and serial ports -----------------------------------------------------------
    Port& port(PortId id);
    const Port& port(PortId id) const;

    // ---- Mouse, speaker, clock ----------------------------------------------------------------
    // The person's mouse: where the pointer is and which buttons are down. A change of the
    // buttons reaches the driver only once the program has read the buttons as they were (a
    // status call): no press or release that a person makes is lost between two polls, and a
    // press is never the first thing a program that polls sees. Later changes wait in line.
    void set_mouse(uint16_t x, uint16_t y, uint16_t buttons);
    // The driver's grid in the text modes: x from 0 to 639, y from 0 to 199, eight points a cell.
    static constexpr uint16_t mouse_grid_width = 640, mouse_grid_height = 200;
    struct Pointer {
        uint16_t x, y, buttons;
    };
    Pointer mouse() const;        // as the driver reports it now
    Pointer mouse_latest() const; // as the person left it (the last set_mouse)
    uint8_t speaker_port() const;
    int speaker_flips() const; // how often bit 1 of port 61h changed
    Clock& clock();

    // ---- DOS state --------------------------------------------------------------------------
    uint16_t current_process() const; // the segment that DOS function 50h set last
    bool break_check() const;         // DOS function 33h
    // Every byte the program wrote to DOS standard output (functions 02h and 09h), and the
    // "^C" with its line end that DOS writes when it sees Ctrl-C.
    const std::string& standard_output() const;

    // ---- The run ----------------------------------------------------------------------------
    RunEnd run_end() const;
    uint8_t exit_code() const;
    const std::string& fault_message() const;
    // Ends the run from outside the program (an engine that met something it cannot run).
    void end_with_fault(const std::string& message);
    // Ends the run on behalf of the person at the terminal (a key source that was told to quit).
    void stop();

private:
    struct Impl;
    std::vector<uint8_t> mem_;
    uint16_t psp_segment_ = fixed_program_segment;
    std::unique_ptr<Impl> impl_;
};

// Text of a run's end for messages: "running", "terminated with exit code 3", ...
std::string describe_end(const Machine& machine);

} // namespace machine
