// The DOS services in real mode (interrupts 21h and 28h).
#include "pc/dos/intcall.h"
#include "pc/pc.h"

namespace pc {
using dos::call;
using dos::regs;

void dos_terminate(uint8_t exit_code) {
    regs.ax = uint16_t(0x4C00 | exit_code);
    call(0x21);
    __builtin_unreachable(); // DOS does not come back from 4Ch
}

void dos_idle() { call(0x28); }

void dos_write_char(uint8_t ch) {
    regs.ax = 0x0200;
    regs.dx = ch;
    call(0x21);
}

void dos_write_string(uint16_t offset) {
    regs.ax = 0x0900;
    regs.dx = offset;
    regs.ds = program_segment();
    call(0x21);
}

Date dos_get_date() {
    regs.ax = 0x2A00;
    call(0x21);
    return {regs.cx, uint8_t(regs.dx >> 8), uint8_t(regs.dx), uint8_t(regs.ax)};
}

Time dos_get_time() {
    regs.ax = 0x2C00;
    call(0x21);
    return {uint8_t(regs.cx >> 8), uint8_t(regs.cx), uint8_t(regs.dx >> 8), uint8_t(regs.dx)};
}

void dos_set_vector(uint8_t number, FarAddress handler) {
    regs.ax = uint16_t(0x2500 | number);
    regs.dx = handler.offset;
    regs.ds = handler.segment;
    call(0x21);
}

FarAddress dos_get_vector(uint8_t number) {
    regs.ax = uint16_t(0x3500 | number);
    call(0x21);
    return {regs.es, regs.bx};
}

uint8_t dos_get_break_check() {
    regs.ax = 0x3300;
    call(0x21);
    return uint8_t(regs.dx);
}

void dos_set_break_check(uint8_t on) {
    regs.ax = 0x3301;
    regs.dx = on;
    call(0x21);
}

bool dos_allocate(uint16_t paragraphs, uint16_t* segment_or_largest) {
    regs.ax = 0x4800;
    regs.bx = paragraphs;
    call(0x21);
    const bool granted = !(regs.flags & dos::carry_flag);
    *segment_or_largest = granted ? regs.ax : regs.bx;
    return granted;
}

bool dos_resize(uint16_t segment, uint16_t paragraphs, uint16_t* largest) {
    regs.ax = 0x4A00;
    regs.bx = paragraphs;
    regs.es = segment;
    call(0x21);
    if (!(regs.flags & dos::carry_flag)) return true;
    *largest = regs.bx;
    return false;
}

void dos_set_process(uint16_t psp_segment) {
    regs.ax = 0x5000;
    regs.bx = psp_segment;
    call(0x21);
}

} // namespace pc
