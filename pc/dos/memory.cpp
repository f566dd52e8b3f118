// Memory in real mode. Near memory is the program's own segment, addressed through DS like any
// object of the program; far memory goes through FS, which nothing else relies on. A far offset
// goes in BX, SI or DI ("bSD"), so that the access uses 16-bit addressing: no address-size
// prefix and no widening of the offset to 32 bits.
#include <stdint.h>

#include "pc/pc.h"

namespace pc {
namespace {

// A 16-bit value may lie on any byte and alias anything.
using Word = uint16_t __attribute__((may_alias, aligned(1)));

uint8_t* near_byte(uint16_t offset) { return reinterpret_cast<uint8_t*>(uintptr_t(offset)); }
Word* near_word(uint16_t offset) { return reinterpret_cast<Word*>(uintptr_t(offset)); }

void set_fs(uint16_t segment) { asm volatile("movw %0, %%fs" : : "rm"(segment)); }

} // namespace

uint8_t near_read8(uint16_t offset) { return *near_byte(offset); }
uint16_t near_read16(uint16_t offset) { return *near_word(offset); }
void near_write8(uint16_t offset, uint8_t value) { *near_byte(offset) = value; }
void near_write16(uint16_t offset, uint16_t value) { *near_word(offset) = value; }

uint8_t far_read8(uint16_t segment, uint16_t offset) {
    set_fs(segment);
    uint8_t value;
    asm volatile("movb %%fs:(%1), %0" : "=q"(value) : "bSD"(offset) : "memory");
    return value;
}

uint16_t far_read16(uint16_t segment, uint16_t offset) {
    set_fs(segment);
    uint16_t value;
    asm volatile("movw %%fs:(%1), %0" : "=r"(value) : "bSD"(offset) : "memory");
    return value;
}

void far_write8(uint16_t segment, uint16_t offset, uint8_t value) {
    set_fs(segment);
    asm volatile("movb %0, %%fs:(%1)" : : "qi"(value), "bSD"(offset) : "memory");
}

void far_write16(uint16_t segment, uint16_t offset, uint16_t value) {
    set_fs(segment);
    asm volatile("movw %0, %%fs:(%1)" : : "ri"(value), "bSD"(offset) : "memory");
}

uint16_t program_segment() {
    uint16_t segment;
    asm("movw %%ds, %0" : "=rm"(segment));
    return segment;
}

uint16_t stack_pointer() {
    uint16_t sp;
    asm volatile("movw %%sp, %0" : "=r"(sp));
    return sp;
}

// The compiled code addresses the stack through ESP: its high half stays 0.
void run_on_stack(uint16_t top, void (*routine)()) {
    asm volatile("movzwl %0, %%esp\n\tcalll *%1" : : "r"(top), "r"(routine) : "memory");
    __builtin_unreachable();
}

// One 32-bit read, so that the clock's interrupt cannot change the count halfway.
uint32_t timer_ticks() {
    set_fs(0x0040);
    uint32_t ticks;
    asm volatile("movl %%fs:0x006C, %0" : "=r"(ticks) : : "memory");
    return ticks;
}

} // namespace pc
