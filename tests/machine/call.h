// Raising an interrupt on a machine in a test: the registers as they come back.
#pragma once
#include "machine/machine.h"

namespace machine::test {

inline Regs ah(uint8_t function, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Regs r;
    r.set_ah(function);
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    return r;
}

inline Regs call(Machine& m, uint8_t number, Regs r) {
    m.interrupt(number, r);
    return r;
}

} // namespace machine::test
