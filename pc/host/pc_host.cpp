// The platform interface on the simulated PC. Every service is the real BIOS or DOS call,
// raised with its registers on the machine (DS = program segment), so that native code and
// real-mode code under the x86 engine meet exactly the same services.
#include "pc/pc.h"

#include <cstdlib>

#include "pc/host/binding.h"

namespace pc {
namespace {

using host::call;
using host::current_machine;
using machine::Regs;

// Every call starts from these registers: the function number in AH and both DS and ES on the
// program segment, so near offsets passed in DX or BX name the program's memory; callers that pass
// another segment overwrite DS or ES afterwards, as dos_set_vector and dos_resize do.
Regs regs_ah(uint8_t ah) {
    Regs r;
    r.set_ah(ah);
    r.ds = r.es = current_machine().program_segment();
    return r;
}

// A read of the BIOS tick count is the program watching the clock (see Machine::poll_timer).
void note_timer_read(uint16_t segment, uint16_t offset, unsigned width) {
    // The test compares linear addresses, so any segment:offset pair that reaches the tick count
    // counts, not only 0040:006C. A read covers first to first + width - 1 and the count covers
    // tick to tick + 3; they overlap when first + width > tick and first < tick + 4, so a two-byte
    // read at tick - 1 or at tick + 3 polls the timer and one at tick + 4 does not.
    const uint32_t first = machine::Machine::linear(segment, offset);
    const uint32_t tick = machine::Machine::linear(machine::bios_data_segment, machine::timer_tick_offset);
    if (first + width > tick && first < tick + 4) current_machine().poll_timer();
}

} // namespace

// The program's own segment never holds the BIOS tick count: near reads are plain.
uint8_t near_read8(uint16_t offset) {
    const machine::Machine& m = current_machine();
    return m.read8(m.program_segment(), offset);
}
uint16_t near_read16(uint16_t offset) {
    const machine::Machine& m = current_machine();
    return m.read16(m.program_segment(), offset);
}
void near_write8(uint16_t offset, uint8_t value) {
    machine::Machine& m = current_machine();
    m.write8(m.program_segment(), offset, value);
}
void near_write16(uint16_t offset, uint16_t value) {
    machine::Machine& m = current_machine();
    m.write16(m.program_segment(), offset, value);
}

// Far reads may reach the BIOS data area, so each is checked against the tick count first; far
// writes are not checked, as only a read is the program watching the clock.
uint8_t far_read8(uint16_t segment, uint16_t offset) {
    note_timer_read(segment, offset, 1);
    return current_machine().read8(segment, offset);
}

uint16_t far_read16(uint16_t segment, uint16_t offset) {
    note_timer_read(segment, offset, 2);
    return current_machine().read16(segment, offset);
}

void far_write8(uint16_t segment, uint16_t offset, uint8_t value) {
    current_machine().write8(segment, offset, value);
}

void far_write16(uint16_t segment, uint16_t offset, uint16_t value) {
    current_machine().write16(segment, offset, value);
}

uint16_t program_segment() { return current_machine().program_segment(); }

// ---- BIOS video -------------------------------------------------------------------------------
VideoMode video_get_mode() {
    Regs r = regs_ah(0x0F);
    call(0x10, r);
    return {r.al(), r.ah(), r.bh()};
}

void video_set_cursor_shape(uint16_t shape) {
    Regs r = regs_ah(0x01);
    r.cx = shape;
    call(0x10, r);
}

void video_set_cursor_pos(uint8_t page, uint16_t pos) {
    Regs r = regs_ah(0x02);
    r.set_bh(page);
    r.dx = pos;
    call(0x10, r);
}

CursorState video_get_cursor(uint8_t page) {
    Regs r = regs_ah(0x03);
    r.set_bh(page);
    call(0x10, r);
    return {r.dx, r.cx};
}

void video_teletype(uint8_t ch) {
    Regs r = regs_ah(0x0E);
    r.set_al(ch);
    r.set_bl(0x07);
    call(0x10, r);
}

void video_set_border(uint8_t colour) {
    Regs r = regs_ah(0x0B);
    r.set_bl(colour);
    call(0x10, r);
}

// ---- BIOS keyboard ----------------------------------------------------------------------------
uint16_t key_read() {
    Regs r = regs_ah(0x00);
    call(0x16, r);
    return r.ax;
}

// The BIOS answers with the zero flag set when no key is waiting, and *key is then left as it was.
bool key_peek(uint16_t* key) {
    Regs r = regs_ah(0x01);
    call(0x16, r);
    if (r.zero) return false;
    *key = r.ax;
    return true;
}

// ---- BIOS printer and serial ------------------------------------------------------------------
uint8_t printer_send(uint8_t port, uint8_t byte) {
    Regs r = regs_ah(0x00);
    r.set_al(byte);
    r.dx = port;
    call(0x17, r);
    return r.ah();
}

uint8_t serial_send(uint8_t port, uint8_t byte) {
    Regs r = regs_ah(0x01);
    r.set_al(byte);
    r.dx = port;
    call(0x14, r);
    return r.ah();
}

// ---- Other BIOS services ----------------------------------------------------------------------
uint16_t memory_size_kb() {
    Regs r = regs_ah(0x00);
    call(0x12, r);
    return r.ax;
}

// The count is poll_timer's result, not a read of 0040:006C through far memory.
uint32_t timer_ticks() { return current_machine().poll_timer(); }

// Port 61h goes straight to the machine's port_in and port_out, with no interrupt raised.
uint8_t speaker_port_read() { return current_machine().port_in(0x61); }
void speaker_port_write(uint8_t value) { current_machine().port_out(0x61, value); }

// ---- Mouse driver -----------------------------------------------------------------------------
MouseReset mouse_reset() {
    Regs r = regs_ah(0x00);
    call(0x33, r);
    return {r.ax, r.bx};
}

MouseState mouse_state() {
    // The mouse functions are numbered in the whole of AX, so AX is set after regs_ah and AH stays
    // 0.
    Regs r = regs_ah(0x00);
    r.ax = 0x0003;
    call(0x33, r);
    return {r.bx, r.cx, r.dx};
}

void mouse_set_position(uint16_t x, uint16_t y) {
    Regs r = regs_ah(0x00);
    r.ax = 0x0004;
    r.cx = x;
    r.dx = y;
    call(0x33, r);
}

// ---- DOS --------------------------------------------------------------------------------------
void dos_terminate(uint8_t exit_code) {
    Regs r = regs_ah(0x4C);
    r.set_al(exit_code);
    call(0x21, r);
    // call leaves the run through check_run when it has ended, so these lines run only when DOS
    // let the program go on; that is turned into a fault, and check_run then leaves the run, which
    // std::abort never sees.
    current_machine().end_with_fault("DOS did not end the program on function 4Ch");
    host::check_run();
    std::abort(); // not reached: the run has ended
}

void dos_idle() {
    Regs r = regs_ah(0x00);
    call(0x28, r);
}

void dos_write_char(uint8_t ch) {
    Regs r = regs_ah(0x02);
    r.set_dl(ch);
    call(0x21, r);
}

void dos_write_string(uint16_t offset) {
    Regs r = regs_ah(0x09);
    r.dx = offset;
    call(0x21, r);
}

Date dos_get_date() {
    Regs r = regs_ah(0x2A);
    call(0x21, r);
    return {r.cx, r.dh(), r.dl(), r.al()};
}

Time dos_get_time() {
    Regs r = regs_ah(0x2C);
    call(0x21, r);
    return {r.ch(), r.cl(), r.dh(), r.dl()};
}

void dos_set_vector(uint8_t number, FarAddress handler) {
    Regs r = regs_ah(0x25);
    r.set_al(number);
    // The handler's segment replaces the program segment that regs_ah put in DS, since DOS takes
    // the vector from DS:DX.
    r.ds = handler.segment;
    r.dx = handler.offset;
    call(0x21, r);
}

FarAddress dos_get_vector(uint8_t number) {
    Regs r = regs_ah(0x35);
    r.set_al(number);
    call(0x21, r);
    return {r.es, r.bx};
}

uint8_t dos_get_break_check() {
    Regs r = regs_ah(0x33);
    r.set_al(0x00);
    call(0x21, r);
    return r.dl();
}

void dos_set_break_check(uint8_t on) {
    Regs r = regs_ah(0x33);
    r.set_al(0x01);
    r.set_dl(on);
    call(0x21, r);
}

bool dos_allocate(uint16_t paragraphs, uint16_t* segment_or_largest) {
    Regs r = regs_ah(0x48);
    r.bx = paragraphs;
    // On failure DOS sets carry and puts the largest free block in BX; on success AX holds the new
    // block's segment, so the one out-parameter carries either.
    call(0x21, r);
    *segment_or_largest = r.carry ? r.bx : r.ax;
    return !r.carry;
}

bool dos_resize(uint16_t segment, uint16_t paragraphs, uint16_t* largest) {
    Regs r = regs_ah(0x4A);
    r.es = segment;
    r.bx = paragraphs;
    call(0x21, r);
    // *largest is written only when the resize fails; on success it keeps its old value.
    if (r.carry) *largest = r.bx;
    return !r.carry;
}

void dos_set_process(uint16_t psp_segment) {
    Regs r = regs_ah(0x50);
    r.bx = psp_segment;
    call(0x21, r);
}

} // namespace pc
