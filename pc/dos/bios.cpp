// The BIOS services, the mouse driver and the speaker port in real mode.
#include "pc/dos/intcall.h"
#include "pc/pc.h"

namespace pc {
using dos::call;
using dos::regs;

VideoMode video_get_mode() {
    call(0x10, 0x0F00);
    return {uint8_t(regs.ax), uint8_t(regs.ax >> 8), uint8_t(regs.bx >> 8)};
}

void video_set_cursor_shape(uint16_t shape) {
    regs.cx = shape;
    call(0x10, 0x0100);
}

void video_set_cursor_pos(uint8_t page, uint16_t pos) {
    regs.bx = uint16_t(page << 8);
    regs.dx = pos;
    call(0x10, 0x0200);
}

CursorState video_get_cursor(uint8_t page) {
    regs.bx = uint16_t(page << 8);
    call(0x10, 0x0300);
    return {regs.dx, regs.cx};
}

void video_teletype(uint8_t ch) {
    regs.bx = 0x0007; // BL: the colour in graphics modes
    call(0x10, 0x0E00 | ch);
}

void video_set_border(uint8_t colour) {
    regs.bx = colour;
    call(0x10, 0x0B00);
}

uint16_t key_read() {
    call(0x16, 0x0000);
    return regs.ax;
}

bool key_peek(uint16_t* key) {
    call(0x16, 0x0100);
    if (regs.flags & dos::zero_flag) return false;
    *key = regs.ax;
    return true;
}

uint8_t printer_send(uint8_t port, uint8_t byte) {
    regs.dx = port;
    call(0x17, byte);
    return uint8_t(regs.ax >> 8);
}

uint8_t serial_send(uint8_t port, uint8_t byte) {
    regs.dx = port;
    call(0x14, 0x0100 | byte);
    return uint8_t(regs.ax >> 8);
}

uint16_t memory_size_kb() {
    call(0x12, 0); // takes no registers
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
    regs.bx = 0;
    call(0x33, 0);
    return {regs.ax, regs.bx};
}

MouseState mouse_state() {
    regs.bx = regs.cx = regs.dx = 0;
    call(0x33, 3);
    return {regs.bx, regs.cx, regs.dx};
}

void mouse_set_position(uint16_t x, uint16_t y) {
    regs.cx = x;
    regs.dx = y;
    call(0x33, 4);
}

} // namespace pc
