// Loading a program file: the header is checked, the image goes to offset 0100h of the program
// segment behind the program segment prefix, and the program gets its memory block.
#include <algorithm>

#include "machine/machine_impl.h"
#include "machine/program_file.h"

namespace machine {
namespace {

constexpr size_t max_tail = 126; // the tail and its CR fill 81h-FFh at most

} // namespace

void build_prefix(Machine& m, uint16_t psp, std::string_view tail) {
    for (uint16_t at = 0; at < 0x100; ++at) m.write8(psp, at, 0);
    m.write8(psp, 0x00, 0xCD); // INT 20h
    m.write8(psp, 0x01, 0x20);
    m.write16(psp, 0x02, memory_top_segment); // the first paragraph behind the block
    for (uint16_t i = 0; i < 3; ++i) { // the terminate, Ctrl-C and critical-error vectors (22h-24h)
        const uint16_t vector = uint16_t((0x22 + i) * 4);
        m.write16(psp, uint16_t(0x0A + 4 * i), m.read16(0, vector));
        m.write16(psp, uint16_t(0x0C + 4 * i), m.read16(0, uint16_t(vector + 2)));
    }
    m.write16(psp, 0x16, psp); // parent: none but itself
    for (uint16_t fcb : {0x5C, 0x6C}) // two empty file control blocks: drive 0, blank names
        for (uint16_t at = 1; at <= 11; ++at) m.write8(psp, uint16_t(fcb + at), ' ');
    const size_t n = std::min(tail.size(), max_tail);
    m.write8(psp, 0x80, uint8_t(n));
    for (size_t i = 0; i < n; ++i) m.write8(psp, uint16_t(0x81 + i), uint8_t(tail[i]));
    m.write8(psp, uint16_t(0x81 + n), 0x0D);
}

void Machine::load(std::span<const uint8_t> file, std::string_view command_tail) {
    const std::string problem = check_program_file(file);
    if (!problem.empty()) throw LoadError(problem);

    std::fill(mem_.begin() + linear(psp_segment_, 0), mem_.begin() + linear(memory_top_segment, 0), 0);
    build_prefix(*this, psp_segment_, command_tail);
    std::copy(file.begin() + program_header_size, file.end(), mem_.begin() + linear(psp_segment_, load_offset));
    impl_->grant_program_block();
    impl_->current_process = psp_segment_;
}

Machine::EntryState Machine::entry_state() const {
    EntryState e{};
    e.cs = e.ss = psp_segment_;
    e.ip = load_offset;
    e.sp = 0xFFFE;
    e.regs.ds = e.regs.es = psp_segment_;
    e.regs.cx = 0x00FF;
    e.regs.dx = psp_segment_;
    e.regs.si = load_offset;
    e.regs.di = 0xFFFE;
    return e;
}

} // namespace machine
