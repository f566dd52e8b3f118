// The inside of the simulated PC, shared by the files that hold its devices: video.cpp,
// keyboard.cpp, dos.cpp, loader.cpp and machine.cpp (the rest of the BIOS, mouse, speaker).
#pragma once
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace machine {

// Places in the BIOS data area (segment 0040h).
namespace bda {
constexpr uint16_t com_ports = 0x00;        // 4 words: I/O bases of COM1-COM4
constexpr uint16_t lpt_ports = 0x08;        // 3 words: I/O bases of LPT1-LPT3
constexpr uint16_t equipment = 0x10;        // word
constexpr uint16_t memory_kb = 0x13;        // word
constexpr uint16_t shift_flags = 0x17;      // byte
constexpr uint16_t key_head = 0x1A;         // word: offset of the next key to read
constexpr uint16_t key_tail = 0x1C;         // word: offset where the next key goes
constexpr uint16_t key_buffer = 0x1E;       // 16 words; one stays free, so it holds 15 keys
constexpr uint16_t key_buffer_end = 0x3E;
constexpr uint16_t video_mode = 0x49;       // byte
constexpr uint16_t columns = 0x4A;          // word
constexpr uint16_t page_size = 0x4C;        // word
constexpr uint16_t page_start = 0x4E;       // word
constexpr uint16_t cursor_pos = 0x50;       // 8 words: DL column, DH row of each page
constexpr uint16_t cursor_shape = 0x60;     // word: CL end line, CH start line
constexpr uint16_t active_page = 0x62;      // byte
constexpr uint16_t crtc_port = 0x63;        // word
constexpr uint16_t mode_control = 0x65;     // byte
constexpr uint16_t palette = 0x66;          // byte: border colour
constexpr uint16_t timer_ticks = 0x6C;      // dword
constexpr uint16_t midnight = 0x70;         // byte
constexpr uint16_t rows_minus_one = 0x84;   // byte
constexpr uint16_t char_height = 0x85;      // word
constexpr uint16_t key_buffer_start = 0x80; // word
constexpr uint16_t key_buffer_stop = 0x82;  // word
} // namespace bda

constexpr int screen_rows = 25;
constexpr int screen_columns = 80;

// A block of memory that DOS granted.
struct MemoryBlock {
    uint16_t segment;    // first paragraph of the block (its header lies one below)
    uint16_t paragraphs;
};

struct Machine::Impl {
    explicit Impl(Machine& machine, const MachineOptions& options);

    Machine& m;
    uint8_t mode;
    uint8_t page; // the active display page
    Clock clock;
    std::array<Port, 4> ports;
    KeySource* key_source = nullptr;

    RunEnd run_end = RunEnd::running;
    uint8_t exit_code = 0;
    std::string fault_message;
    int bell_count = 0;
    uint8_t speaker = 0;
    int speaker_flips = 0;
    uint32_t last_tick = 0;

    bool mouse_present;
    uint16_t mouse_x = 320, mouse_y = 100, mouse_buttons = 0;
    bool mouse_buttons_read = false;          // a status call saw mouse_buttons
    std::deque<Machine::Pointer> mouse_later; // the person's states the driver has not reached

    std::deque<RaisedInterrupt> raised;

    // DOS
    uint16_t current_process = fixed_program_segment;
    bool break_check = false;
    std::string standard_output;
    std::vector<MemoryBlock> blocks; // by segment; the free memory lies between them

    void end(RunEnd why, uint8_t code = 0);
    void flush_ports(); // every port's sink passes on what it holds back
    void advance_clock(uint32_t ticks);
    void sync_ticks();

    // video.cpp
    void init_video();
    void video(Regs& r);
    void teletype(uint8_t ch);
    uint16_t page_segment(uint8_t which) const;

    // keyboard.cpp
    void keyboard(Regs& r);
    void idle();
    bool key_buffer_empty();
    uint16_t pop_key();
    bool ask_source(KeyWait how);

    // dos.cpp
    void dos(Regs& r);
    void grant_program_block();
    bool sees_ctrl_c(const Regs& r);
    void write_standard_output(uint8_t ch);
    void terminate(uint8_t code);

    // machine.cpp: the rest of the BIOS and the mouse driver
    void printer(Regs& r);
    void serial(Regs& r);
    void time_of_day(Regs& r);
    void mouse(Regs& r);
};

// Builds the program segment prefix for `tail` (loader.cpp).
void build_prefix(Machine& m, uint16_t psp, std::string_view tail);

} // namespace machine
