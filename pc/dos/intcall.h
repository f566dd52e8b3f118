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

// Raises interrupt `number` with the registers in `regs` and stores the registers and flags the
// service returns there. Its body is written for this calling convention (AL, EDX).
__attribute__((regparm(3))) void intcall(uint8_t number, IntRegs& regs);

// The block of every call the binding makes: a service sets the registers that the BIOS or DOS
// reads (the others keep what the last call left, which the service does not read), call()
// raises the interrupt, and the block holds what came back until the next call. One block
// serves the whole program, which keeps each call site small; an interrupt handler of the
// program's finds it as the interrupted code left it and leaves it so (the handler entry of
// interrupts.cpp saves it by this name).
extern IntRegs regs __asm__("intcall_registers");
void call(uint8_t number);

} // namespace pc::dos
