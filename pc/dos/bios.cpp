// The BIOS services, the mouse driver and the speaker port in real mode.
#include "pc/dos/intcall.h"
#include "pc/pc.h"

namespace pc {
using dos::call_service;
using dos::IntRegs;

VideoMode video_get_mode() {
    IntRegs r;
    call_service(r, 0x10, 0x0F00);
    return {uint8_t(r.ax), uint8_t(r.ax >> 8), uint8_t(r.bx >> 8)};
}

void video_set_cursor_shape(uint16_t shape) {
    IntRegs r;
    call_service(r, 0x10, 0x0100, 0, shape);
}

void video_set_cursor_pos(uint8_t page, uint16_t pos) {
    IntRegs r;
    call_service(r, 0x10, 0x0200, uint16_t(page << 8), 0, pos);
}

CursorState video_get_cursor(uint8_t page) {
    IntRegs r;
    call_service(r, 0x10, 0x0300, uint16_t(page << 8));
    return {r.dx, r.cx};
}

void video_teletype(uint8_t ch) {
    IntRegs r;
    call_service(r, 0x10, uint16_t(0x0E00 | ch), 0x0007); // BL: the colour in graphics modes
}

void video_set_border(uint8_t colour) {
    IntRegs r;
    call_service(r, 0x10, 0x0B00, colour);
}

uint16_t key_read() {
    IntRegs r;
    call_service(r, 0x16, 0x0000);
    return r.ax;
}

bool key_peek(uint16_t* key) {
    IntRegs r;
    call_service(r, 0x16, 0x0100);
    if (r.flags & dos::zero_flag) return false;
    *key = r.ax;
    return true;
}

uint8_t printer_send(uint8_t port, uint8_t byte) {
    IntRegs r;
    call_service(r, 0x17, byte, 0, 0, port);
    return uint8_t(r.ax >> 8);
}

uint8_t serial_send(uint8_t port, uint8_t byte) {
    IntRegs r;
    call_service(r, 0x14, uint16_t(0x0100 | byte), 0, 0, port);
    return uint8_t(r.ax >> 8);
}

uint16_t memory_size_kb() {
    IntRegs r;
    call_service(r, 0x12, 0);
    return r.ax;
}

uint8_t speaker_port_read() {
    uint8_t value;
    asm volatile("inb $0x61, %0" : "=a"(value));
    return value;
}

void speaker_port_write(uint8_t value) { asm volatile("outb %0, $0x61" : : "a"(value)); }

MouseReset mouse_reset() {
    IntRegs r;
    call_service(r, 0x33, 0);
    return {r.ax, r.bx};
}

MouseState mouse_state() {
    IntRegs r;
    call_service(r, 0x33, 3);
    return {r.bx, r.cx, r.dx};
}

void mouse_set_position(uint16_t x, uint16_t y) {
    IntRegs r;
    call_service(r, 0x33, 4, 0, x, y);
}

} // namespace pc
