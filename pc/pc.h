// The platform interface: everything the programs (services/, book/, roll/, diskintro/) may ask
// of the PC they run on. Plain functions in the terms of the BIOS and DOS services they stand
// for. Two bindings implement them: pc/host (the simulated PC of machine/) and pc/dos (real mode).
//
// Freestanding: this header and its users see <stdint.h> and <stddef.h> only.
#pragma once
#include <stdint.h>

namespace pc {

// ---- Memory ---------------------------------------------------------------------------------
// Near memory: 16-bit offsets in the program's own segment (its image, settings block,
// document and prefix). Far memory: any segment:offset (text page, screen-save buffer, BIOS
// data area). 16-bit values are little-endian; offsets wrap within their segment.
uint8_t near_read8(uint16_t offset);
uint16_t near_read16(uint16_t offset);
void near_write8(uint16_t offset, uint8_t value);
void near_write16(uint16_t offset, uint16_t value);

uint8_t far_read8(uint16_t segment, uint16_t offset);
uint16_t far_read16(uint16_t segment, uint16_t offset);
void far_write8(uint16_t segment, uint16_t offset, uint8_t value);
void far_write16(uint16_t segment, uint16_t offset, uint16_t value);

// The program segment: the segment of the program segment prefix, which is also the segment
// of the image (loaded at offset 0x0100) and of the stack.
uint16_t program_segment();

// ---- BIOS video (interrupt 10h) -------------------------------------------------------------
struct VideoMode {
    uint8_t mode;     // AL
    uint8_t columns;  // AH
    uint8_t page;     // BH: the active display page
};
VideoMode video_get_mode();                            // 0Fh
void video_set_cursor_shape(uint16_t shape);           // 01h: CH start line, CL end line
void video_set_cursor_pos(uint8_t page, uint16_t pos); // 02h: DH row, DL column
struct CursorState {
    uint16_t pos;   // DH row, DL column
    uint16_t shape; // CH start line, CL end line
};
CursorState video_get_cursor(uint8_t page); // 03h
void video_teletype(uint8_t ch);            // 0Eh on the active page (BEL rings the bell)
void video_set_border(uint8_t colour);      // 0Bh, BH = 0

// ---- BIOS keyboard (interrupt 16h) ----------------------------------------------------------
// A key is scan code (high byte) and character (low byte).
uint16_t key_read();          // 00h: waits for a key and removes it from the buffer
bool key_peek(uint16_t* key); // 01h: true and the key when one is waiting (it stays)

// ---- BIOS printer (interrupt 17h) and serial (interrupt 14h) --------------------------------
// Both return the status byte (AH) of the call.
uint8_t printer_send(uint8_t port, uint8_t byte); // 17h/00h, port 0 = LPT1
uint8_t serial_send(uint8_t port, uint8_t byte);  // 14h/01h, port 0 = COM1

// ---- Other BIOS services --------------------------------------------------------------------
uint16_t memory_size_kb();  // interrupt 12h
uint32_t timer_ticks();     // the BIOS timer tick count at 0040:006C
uint8_t speaker_port_read();            // in  al, 61h
void speaker_port_write(uint8_t value); // out 61h, al

// ---- Mouse driver (interrupt 33h) -----------------------------------------------------------
struct MouseReset {
    uint16_t status;  // AX: FFFFh when a driver answers, 0 when none does
    uint16_t buttons; // BX
};
MouseReset mouse_reset(); // function 0
struct MouseState {
    uint16_t buttons; // BX: bit 0 left, bit 1 right
    uint16_t x;       // CX
    uint16_t y;       // DX
};
MouseState mouse_state();                      // function 3
void mouse_set_position(uint16_t x, uint16_t y); // function 4

// ---- DOS (interrupts 21h and 28h) -----------------------------------------------------------
[[noreturn]] void dos_terminate(uint8_t exit_code); // 4Ch
void dos_idle();                                    // interrupt 28h
void dos_write_char(uint8_t ch);                    // 02h, to standard output
void dos_write_string(uint16_t offset);             // 09h, '$'-terminated at a near offset
struct Date {
    uint16_t year;
    uint8_t month, day, weekday;
};
Date dos_get_date(); // 2Ah
struct Time {
    uint8_t hour, minute, second, hundredths;
};
Time dos_get_time(); // 2Ch
struct FarAddress {
    uint16_t segment, offset;
    bool operator==(const FarAddress&) const = default;
};
void dos_set_vector(uint8_t number, FarAddress handler); // 25h
FarAddress dos_get_vector(uint8_t number);               // 35h
uint8_t dos_get_break_check();                           // 33h/00h: DL
void dos_set_break_check(uint8_t on);                    // 33h/01h
// 48h: allocate paragraphs. True and the block's segment, or false and the largest free block.
bool dos_allocate(uint16_t paragraphs, uint16_t* segment_or_largest);
// 4Ah: resize the block at segment. True, or false and the largest size it could take.
bool dos_resize(uint16_t segment, uint16_t paragraphs, uint16_t* largest);
void dos_set_process(uint16_t psp_segment); // 50h

// ---- The stack ----------------------------------------------------------------------------------
// SP: the stack lies in the program segment and grows down from there.
uint16_t stack_pointer();
// Moves the stack so that it grows down from the near offset `top`, and runs `routine` on it;
// whatever lay on the old stack is left behind. The routine does not return.
[[noreturn]] void run_on_stack(uint16_t top, void (*routine)());

// ---- The program's own interrupt handlers -------------------------------------------------------
// A handler is entered through its vector as the CPU enters it: interrupts off, and the
// registers of the code it interrupted saved in a frame on the stack that it came in on. That
// stack need not be the program's own (DOS raises 24h on its own stack, the BIOS 1Bh on
// whichever it interrupts), so the handler reaches the frame through far memory, and one that
// did not come in on the program's stack (a call of the program's, or DOS's 23h) must not hand
// the address of a local to anything (key_peek takes one): near addresses are the program's.
struct InterruptFrame {
    // Byte offsets in the frame of the registers, each saved as 16 bits.
    enum Register : uint8_t {
        di = 0, si = 4, bp = 8, bx = 16, dx = 20, cx = 24, ax = 28, ds = 34, es = 36, flags = 48,
    };
    static constexpr uint16_t size = 50;
    uint16_t segment, offset; // where the frame lies

    uint16_t get(Register r) const { return far_read16(segment, uint16_t(offset + r)); }
    void set(Register r, uint16_t value) const { far_write16(segment, uint16_t(offset + r), value); }
};
// A handler's answer: return_from_interrupt gives the interrupt back to the code it stopped,
// with the frame's registers (IRET); a far address passes it on to the routine there (the vector
// the program found before it set its own), which gets the frame's registers and flags as they
// are and returns to the interrupted code itself.
using InterruptHandler = FarAddress (*)(InterruptFrame frame);
inline constexpr FarAddress return_from_interrupt{0, 0};
// The far address through which the CPU reaches `handler`: what the program gives DOS 25h.
FarAddress handler_address(InterruptHandler handler);
// STI: the handler lets other interrupts in again.
void enable_interrupts();

} // namespace pc
