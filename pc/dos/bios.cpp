// The BIOS services, the mouse driver and the speaker port in real mode.
#include "pc/dos/intcall.h"
#include "pc/pc.h"

namespace pc {
using dos::call;
using dos::regs;

VideoMode video_get_mode() {
    regs.ax = 0x0F00;
    call(0x10);
    return {uint8_t(regs.ax), uint8_t(regs.ax >> 8), uint8_t(regs.bx >> 8)};
}

void video_set_cursor_shape(uint16_t shape) {
    regs.ax = 0x0100;
    regs.cx = shape;
    call(0x10);
}

void video_set_cursor_pos(uint8_t page, uint16_t pos) {
    regs.ax = 0x0200;
    regs.bx = uint16_t(page << 8);
    regs.dx = pos;
    call(0x10);
}

CursorState video_get_cursor(uint8_t page) {
    regs.ax = 0x0300;
    regs.bx = uint16_t(page << 8);
    call(0x10);
    return {regs.dx, regs.cx};
}

void video_teletype(uint8_t ch) {
    regs.ax = uint16_t(0x0E00 | ch);
    regs.bx = 0x0007; // BL: the colour in graphics modes
    call(0x10);
}

void video_set_border(uint8_t colour) {
    regs.ax = 0x0B00;
    regs.bx = colour;
    call(0x10);
}

uint16_t key_read() {
    regs.ax = 0x0000;
    call(0x16);
    return regs.ax;
}

bool key_peek(uint16_t* key) {
    regs.ax = 0x0100;
    call(0x16);
    if (regs.flags & dos::zero_flag) return false;
    *key = regs.ax;
    return true;
}

uint8_t printer_send(uint8_t port, uint8_t byte) {
    regs.ax = byte;
    regs.dx = port;
    call(0x17);
    return uint8_t(regs.ax >> 8);
}

uint8_t serial_send(uint8_t port, uint8_t byte) {
    regs.ax = uint16_t(0x0100 | byte);
    regs.dx = port;
    call(0x14);
    return uint8_t(regs.ax >> 8);
}

uint16_t memory_size_kb() {
    call(0x12);
    return regs.ax;
}

uint8_t speaker_port_read() {
    uint8_t value;
    asm volatile("inb $0x61, %0" : "=a"(value));
    return value;
}

void speaker_port_write(uint8_t value) { asm volatile("outb %0, $0x61" : : "a"(value)); }

// With no driver a call comes back with the registers as they went: zeros.
MouseReset mouse_reset() {
    regs.ax = regs.bx = 0;
    call(0x33);
    return {regs.ax, regs.bx};
}

MouseState mouse_state() {
    regs.ax = 3;
    regs.bx = regs.cx = regs.dx = 0;
    call(0x33);
    return {regs.bx, regs.cx, regs.dx};
}

void mouse_set_position(uint16_t x, uint16_t y) {
    regs.ax = 4;
    regs.cx = x;
    regs.dx = y;
    call(0x33);
}

} // namespace pc
