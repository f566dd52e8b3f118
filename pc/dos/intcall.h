// The one way the real-mode binding reaches the BIOS and DOS: a block of registers handed to an
// interrupt service and filled with what the service gives back. The block holds the registers
// that the services of pc/pc.h take and return.
#pragma once
#include <stdint.h>

namespace pc::dos {

struct IntRegs {
    uint16_t ax, bx, cx, dx, ds, es;
    uint16_t flags; // FLAGS as the service returns them
};
inline constexpr uint16_t carry_flag = 0x0001;
inline constexpr uint16_t zero_flag = 0x0040;

// The block of every call the binding makes: a service sets the registers other than AX that
// the BIOS or DOS reads (the others keep what the last call left, which the service does not
// read), call() raises the interrupt with AX, and the block holds what came back until the
// next call. One block serves the whole program, which keeps each call site small; an interrupt
// handler of the program's finds it as the interrupted code left it and leaves it so (the
// handler entry of interrupts.cpp saves it by this name).
extern IntRegs regs __asm__("intcall_registers");

// Raises interrupt `number` (bits 16-23) with AX (bits 0-15) and the block's other registers,
// and stores the registers and flags the service returns in the block. One 32-bit argument,
// which a call site loads with one instruction. Its body is written for this calling
// convention (EAX).
__attribute__((regparm(3))) void intcall(uint32_t number_and_ax);

[[gnu::always_inline]] inline void call(uint8_t number, uint16_t ax) { intcall(uint32_t(number) << 16 | ax); }

} // namespace pc::dos
