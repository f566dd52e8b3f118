// The DOS services in real mode (interrupts 21h and 28h).
#include "pc/dos/intcall.h"
#include "pc/pc.h"

namespace pc {
using dos::call_service;
using dos::IntRegs;

void dos_terminate(uint8_t exit_code) {
    IntRegs r;
    call_service(r, 0x21, uint16_t(0x4C00 | exit_code));
    __builtin_unreachable(); // DOS does not come back from 4Ch
}

void dos_idle() {
    IntRegs r;
    call_service(r, 0x28, 0);
}

void dos_write_char(uint8_t ch) {
    IntRegs r;
    call_service(r, 0x21, 0x0200, 0, 0, ch);
}

void dos_write_string(uint16_t offset) {
    IntRegs r;
    call_service(r, 0x21, 0x0900, 0, 0, offset);
}

Date dos_get_date() {
    IntRegs r;
    call_service(r, 0x21, 0x2A00);
    return {r.cx, uint8_t(r.dx >> 8), uint8_t(r.dx), uint8_t(r.ax)};
}

Time dos_get_time() {
    IntRegs r;
    call_service(r, 0x21, 0x2C00);
    return {uint8_t(r.cx >> 8), uint8_t(r.cx), uint8_t(r.dx >> 8), uint8_t(r.dx)};
}

void dos_set_vector(uint8_t number, FarAddress handler) {
    IntRegs r{uint16_t(0x2500 | number), 0, 0, handler.offset, handler.segment, program_segment(), 0};
    dos::intcall(0x21, r);
}

FarAddress dos_get_vector(uint8_t number) {
    IntRegs r;
    call_service(r, 0x21, uint16_t(0x3500 | number));
    return {r.es, r.bx};
}

uint8_t dos_get_break_check() {
    IntRegs r;
    call_service(r, 0x21, 0x3300);
    return uint8_t(r.dx);
}

void dos_set_break_check(uint8_t on) {
    IntRegs r;
    call_service(r, 0x21, 0x3301, 0, 0, on);
}

bool dos_allocate(uint16_t paragraphs, uint16_t* segment_or_largest) {
    IntRegs r;
    call_service(r, 0x21, 0x4800, paragraphs);
    const bool granted = !(r.flags & dos::carry_flag);
    *segment_or_largest = granted ? r.ax : r.bx;
    return granted;
}

bool dos_resize(uint16_t segment, uint16_t paragraphs, uint16_t* largest) {
    IntRegs r{0x4A00, paragraphs, 0, 0, program_segment(), segment, 0};
    dos::intcall(0x21, r);
    if (!(r.flags & dos::carry_flag)) return true;
    *largest = r.bx;
    return false;
}

void dos_set_process(uint16_t psp_segment) {
    IntRegs r;
    call_service(r, 0x21, 0x5000, psp_segment);
}

} // namespace pc
