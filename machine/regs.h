// The register block with which an interrupt is raised and answered.
#pragma once
#include <cstdint>

namespace machine {

// Carries the 16-bit registers into a handler and its answer back; carry and zero travel as
// separate booleans rather than as a flags word.
struct Regs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    uint16_t si = 0, di = 0, bp = 0;
    uint16_t ds = 0, es = 0;
    bool carry = false; // CF on return
    bool zero = false;  // ZF on return

    // The byte accessors take the high (ah) or low (al) half of each word.
    uint8_t ah() const { return ax >> 8; }
    uint8_t al() const { return ax & 0xFF; }
    uint8_t bh() const { return bx >> 8; }
    uint8_t bl() const { return bx & 0xFF; }
    uint8_t ch() const { return cx >> 8; }
    uint8_t cl() const { return cx & 0xFF; }
    uint8_t dh() const { return dx >> 8; }
    uint8_t dl() const { return dx & 0xFF; }
    // Each setter replaces one byte and keeps the other: with ax = 0x1234, set_ah(0xAB) gives
    // 0xAB34 and set_al(0xAB) gives 0x12AB.
    void set_ah(uint8_t v) { ax = uint16_t((ax & 0x00FF) | (v << 8)); }
    void set_al(uint8_t v) { ax = uint16_t((ax & 0xFF00) | v); }
    void set_bh(uint8_t v) { bx = uint16_t((bx & 0x00FF) | (v << 8)); }
    void set_bl(uint8_t v) { bx = uint16_t((bx & 0xFF00) | v); }
    void set_ch(uint8_t v) { cx = uint16_t((cx & 0x00FF) | (v << 8)); }
    void set_cl(uint8_t v) { cx = uint16_t((cx & 0xFF00) | v); }
    void set_dh(uint8_t v) { dx = uint16_t((dx & 0x00FF) | (v << 8)); }
    void set_dl(uint8_t v) { dx = uint16_t((dx & 0xFF00) | v); }
};

} // namespace machine
