// DOS (interrupt 21h) as the programs use it: terminate, standard output onto the active page,
// date and time from the machine's clock, the vector table, the break-check flag and Ctrl-C, a
// simple model of memory blocks and the current process.
#include <algorithm>

#include "machine/machine_impl.h"

namespace machine {
namespace {

constexpr uint16_t error_invalid_function = 1;
constexpr uint16_t error_no_memory = 8;
constexpr uint16_t error_bad_block = 9;

// Memory blocks lie between the program segment's header paragraph and A000h; each block is
// preceded by a header paragraph of its own, as DOS keeps them.
constexpr uint16_t arena_start = fixed_program_segment - 1;

// The end (exclusive) of the room that block i may grow into.
uint16_t room_end(const std::vector<MemoryBlock>& blocks, size_t i) {
    return i + 1 < blocks.size() ? uint16_t(blocks[i + 1].segment - 1) : memory_top_segment;
}

// DOS answers these before it looks for Ctrl-C, whatever the break-check setting.
bool never_checks_break(uint8_t function) {
    return function == 0x33 || function == 0x50 || function == 0x51 || function == 0x62;
}

} // namespace

void Machine::Impl::grant_program_block() {
    blocks.assign({{m.program_segment(), uint16_t(memory_top_segment - m.program_segment())}});
}

// Standard output is the console: a TAB becomes blanks up to the next multiple of 8.
void Machine::Impl::write_standard_output(uint8_t ch) {
    standard_output += char(ch);
    if (ch != 0x09) return teletype(ch);
    do teletype(' ');
    while (m.cursor_pos(page) & 7);
}

// DOS looks at the keyboard for Ctrl-C during the character calls (01h-0Ch) and, with break
// checking on, during every other call. Seeing it, DOS takes the key, writes "^C" and a line
// end, and raises 23h; the call is made again when the handler returns.
bool Machine::Impl::sees_ctrl_c(const Regs& r) {
    const uint8_t function = r.ah();
    const bool checks = (function >= 0x01 && function <= 0x0C) || (break_check && !never_checks_break(function));
    if (!checks || key_buffer_empty() ||
        (m.read16(bios_data_segment, m.read16(bios_data_segment, bda::key_head)) & 0xFF) != 0x03)
        return false;
    pop_key();
    for (const uint8_t ch : {'^', 'C', '\r', '\n'}) write_standard_output(ch);
    m.raise({0x23, r, true, {}});
    return true;
}

// The program ends: DOS puts back the terminate, Ctrl-C and critical-error vectors that the
// current process's prefix keeps.
void Machine::Impl::terminate(uint8_t code) {
    for (uint16_t i = 0; i < 3; ++i) {
        const uint16_t vector = uint16_t((0x22 + i) * 4);
        m.write16(0, vector, m.read16(current_process, uint16_t(0x0A + 4 * i)));
        m.write16(0, uint16_t(vector + 2), m.read16(current_process, uint16_t(0x0C + 4 * i)));
    }
    end(RunEnd::terminated, code);
}

void Machine::Impl::dos(Regs& r) {
    if (sees_ctrl_c(r)) return;
    switch (r.ah()) {
    case 0x00: terminate(0); break;
    case 0x02:
        write_standard_output(r.dl());
        r.set_al(r.dl());
        break;
    case 0x09: {
        uint16_t at = r.dx;
        for (uint32_t n = 0; n < 0x10000; ++n, ++at) {
            const uint8_t ch = m.read8(r.ds, at);
            if (ch == '$') break;
            write_standard_output(ch);
        }
        r.set_al('$');
        break;
    }
    case 0x25:
        m.write16(0, uint16_t(r.al() * 4), r.dx);
        m.write16(0, uint16_t(r.al() * 4 + 2), r.ds);
        break;
    case 0x35:
        r.bx = m.read16(0, uint16_t(r.al() * 4));
        r.es = m.read16(0, uint16_t(r.al() * 4 + 2));
        break;
    case 0x2A: {
        const auto now = clock.now();
        r.cx = now.year;
        r.set_dh(now.month);
        r.set_dl(now.day);
        r.set_al(now.weekday);
        break;
    }
    case 0x2C: {
        const auto now = clock.now();
        r.set_ch(now.hour);
        r.set_cl(now.minute);
        r.set_dh(now.second);
        r.set_dl(now.hundredths);
        break;
    }
    case 0x33:
        switch (r.al()) {
        case 0x00: r.set_dl(break_check); break;
        case 0x01: break_check = r.dl() != 0; break;
        case 0x02: {
            const bool old = break_check;
            break_check = r.dl() != 0;
            r.set_dl(old);
            break;
        }
        default: r.set_al(0xFF); break;
        }
        break;
    case 0x48: {
        // First fit in the gaps between the blocks; each new block needs its header paragraph.
        uint16_t largest = 0;
        uint16_t gap_start = arena_start;
        for (size_t i = 0; i <= blocks.size(); ++i) {
            const uint16_t gap_end = i < blocks.size() ? uint16_t(blocks[i].segment - 1) : memory_top_segment;
            const uint16_t room = gap_end > gap_start ? uint16_t(gap_end - gap_start - 1) : 0;
            if (room >= r.bx) {
                const uint16_t segment = uint16_t(gap_start + 1);
                blocks.insert(blocks.begin() + long(i), MemoryBlock{segment, r.bx});
                r.ax = segment;
                r.carry = false;
                return;
            }
            largest = std::max(largest, room);
            if (i < blocks.size()) gap_start = uint16_t(blocks[i].segment + blocks[i].paragraphs);
        }
        r.ax = error_no_memory;
        r.bx = largest;
        r.carry = true;
        break;
    }
    case 0x49:
    case 0x4A: {
        size_t i = 0;
        while (i < blocks.size() && blocks[i].segment != r.es) ++i;
        if (i == blocks.size()) {
            r.ax = error_bad_block;
            r.carry = true;
        } else if (r.ah() == 0x49) {
            blocks.erase(blocks.begin() + long(i));
            r.carry = false;
        } else if (const uint16_t room = uint16_t(room_end(blocks, i) - blocks[i].segment); r.bx <= room) {
            blocks[i].paragraphs = r.bx;
            r.carry = false;
        } else {
            r.ax = error_no_memory;
            r.bx = room;
            r.carry = true;
        }
        break;
    }
    case 0x4C: terminate(r.al()); break;
    case 0x50: current_process = r.bx; break;
    case 0x51:
    case 0x62: r.bx = current_process; break;
    default:
        r.ax = error_invalid_function;
        r.carry = true;
        break;
    }
}

} // namespace machine
