// The DOS services in real mode (interrupts 21h and 28h).
#include "pc/dos/intcall.h"
#include "pc/pc.h"

namespace pc {
using dos::call;
using dos::regs;

void dos_terminate(uint8_t exit_code) {
    call(0x21, 0x4C00 | exit_code);
    __builtin_unreachable(); // DOS does not come back from 4Ch
}

void dos_idle() { call(0x28, 0); } // takes no registers

void dos_write_char(uint8_t ch) {
    regs.dx = ch;
    call(0x21, 0x0200);
}

void dos_write_string(uint16_t offset) {
    regs.dx = offset;
    // Function 09h writes the string at DS:DX up to its '$', so DS must name the program's own
    // segment for a near offset to reach it.
    regs.ds = program_segment();
    call(0x21, 0x0900);
}

Date dos_get_date() {
    call(0x21, 0x2A00);
    // DOS answers 2Ah with the year in CX, month in DH, day in DL and weekday in AL.
    return {regs.cx, uint8_t(regs.dx >> 8), uint8_t(regs.dx), uint8_t(regs.ax)};
}

Time dos_get_time() {
    call(0x21, 0x2C00);
    return {uint8_t(regs.cx >> 8), uint8_t(regs.cx), uint8_t(regs.dx >> 8), uint8_t(regs.dx)};
}

void dos_set_vector(uint8_t number, FarAddress handler) {
    regs.dx = handler.offset;
    regs.ds = handler.segment;
    call(0x21, 0x2500 | number);
}

FarAddress dos_get_vector(uint8_t number) {
    call(0x21, 0x3500 | number);
    // DOS returns the handler in ES:BX; the segment goes first here.
    return {regs.es, regs.bx};
}

uint8_t dos_get_break_check() {
    call(0x21, 0x3300);
    return uint8_t(regs.dx);
}

void dos_set_break_check(uint8_t on) {
    regs.dx = on;
    call(0x21, 0x3301);
}

bool dos_allocate(uint16_t paragraphs, uint16_t* segment_or_largest) {
    regs.bx = paragraphs;
    call(0x21, 0x4800);
    // A set carry flag means DOS refused; then BX holds the largest block it could grant instead
    // of a segment in AX.
    const bool granted = !(regs.flags & dos::carry_flag);
    *segment_or_largest = granted ? regs.ax : regs.bx;
    return granted;
}

bool dos_resize(uint16_t segment, uint16_t paragraphs, uint16_t* largest) {
    regs.bx = paragraphs;
    regs.es = segment;
    call(0x21, 0x4A00);
    // On success *largest is left as it was.
    if (!(regs.flags & dos::carry_flag)) return true;
    *largest = regs.bx;
    return false;
}

void dos_set_process(uint16_t psp_segment) {
    regs.bx = psp_segment;
    call(0x21, 0x5000);
}

} // namespace pc
