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

// The same with AX to DX given and DS = ES = the program segment; `regs` takes the result.
void call_service(IntRegs& regs, uint8_t number, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0,
                  uint16_t dx = 0);

} // namespace pc::dos
