/*
 * Runs each platform service and writes what it returns as hexadecimal on the text screen, so that
 * a native run and an emulated run can be compared cell by cell. run_probe finds the screen
 * segment from the video mode and clears it. It then calls the show steps in a fixed order, writes
 * DOS text on row 8 and reads keys until Esc. Screen holds only a segment and an attribute, and
 * every step shares it. The order matters: show_near_memory writes the scratch word that
 * show_far_memory reads back through a far address.
 */
#include "tests/pc/probe.h"

#include "pc/pc.h"

namespace probe {
namespace {

// A text page of 80 by 25 cells, two bytes each, with the character in the low byte and the
// attribute in the high byte.
struct Screen {
    uint16_t segment;
    uint8_t attr;

    void put(uint8_t row, uint8_t column, const char* text) const {
        // Byte offset of the cell: row 1, column 5 gives (80 + 5) * 2 = 170.
        uint16_t at = uint16_t((row * 80 + column) * 2);
        for (; *text; ++text, at = uint16_t(at + 2))
            pc::far_write16(segment, at, uint16_t(uint8_t(*text) | (attr << 8)));
    }
    // Four hexadecimal digits.
    void hex(uint8_t row, uint8_t column, uint16_t value) const {
        // The fifth zero ends the string for put.
        char digits[5] = {0, 0, 0, 0, 0};
        // Fills from the right, one nibble per digit, so 0x1E gives "001E".
        for (int i = 3; i >= 0; --i, value = uint16_t(value >> 4))
            digits[i] = "0123456789ABCDEF"[value & 0xF];
        put(row, column, digits);
    }
    void clear() const {
        // 4000 bytes are 2000 cells; 0x0720 is a space with attribute 07.
        for (uint16_t at = 0; at < 4000; at = uint16_t(at + 2)) pc::far_write16(segment, at, 0x0720);
    }
};

Screen find_screen() {
    const pc::VideoMode mode = pc::video_get_mode();
    // Mode 7 is the monochrome page at B000; colour pages start at B800 and are 0x100 paragraphs
    // apart.
    const uint16_t segment = mode.mode == 7 ? 0xB000 : uint16_t(0xB800 + mode.page * 0x100);
    return Screen{segment, 0x1E};
}

void show_video(const Screen& s) {
    const pc::VideoMode mode = pc::video_get_mode();
    s.put(0, 0, "video");
    s.hex(0, 6, mode.mode);
    s.hex(0, 11, mode.columns);
    s.hex(0, 16, mode.page);
    // The cursor is read before and after it is set, so row 0 shows both states.
    const pc::CursorState before = pc::video_get_cursor(mode.page);
    s.hex(0, 21, before.pos);
    s.hex(0, 26, before.shape);
    pc::video_set_cursor_shape(0x2000);
    pc::video_set_cursor_pos(mode.page, 0x0510);
    const pc::CursorState after = pc::video_get_cursor(mode.page);
    s.hex(0, 31, after.pos);
    s.hex(0, 36, after.shape);
    pc::video_set_border(3);
}

void show_near_memory(const Screen& s) {
    s.put(1, 0, "tail ");
    uint8_t column = 5;
    // The command tail starts at 0x81 and ends at a carriage return; the column cap of 60 keeps a
    // long tail on the row.
    for (uint16_t at = 0x81; pc::near_read8(at) != 0x0D && column < 60; ++at, ++column) {
        const char ch[2] = {char(pc::near_read8(at)), 0};
        s.put(1, column, ch);
    }
    s.hex(2, 0, pc::near_read16(0x0080));
    s.hex(2, 5, pc::near_read16(0x0101)); // the jump's displacement, from an odd offset
    pc::near_write16(scratch_offset, 0xBEEF);
    pc::near_write8(uint16_t(scratch_offset + 2), 0x42);
    // Reads across the two writes: BEEF is stored as EF BE and 42 follows it, so the word at +1 is
    // 0x42BE.
    s.hex(2, 10, pc::near_read16(uint16_t(scratch_offset + 1)));
    s.hex(2, 15, pc::near_read8(uint16_t(scratch_offset + 2)));
    s.hex(2, 20, pc::program_segment());
}

void show_far_memory(const Screen& s) {
    const uint16_t save = uint16_t(pc::program_segment() + 0x1000);
    pc::far_write16(save, 0x0F9E, 0x1234);
    // Overwrites the high byte of 0x1234 (stored as 34 12), so the word reads 0x5634 and the byte
    // reads 0x34.
    pc::far_write8(save, 0x0F9F, 0x56);
    s.put(3, 0, "far");
    s.hex(3, 4, pc::far_read16(save, 0x0F9E));
    s.hex(3, 9, pc::far_read8(save, 0x0F9E));
    s.hex(3, 14, pc::far_read16(pc::program_segment(), scratch_offset)); // near, seen as far
    s.hex(3, 19, pc::far_read16(0x0040, 0x001A)); // key buffer head
    s.hex(3, 24, pc::far_read8(s.segment, 1));    // the attribute of the first cell
    // Vector 21h is stored at 0x84; the word at +2 is its segment.
    s.hex(3, 29, uint16_t(pc::far_read16(0x0000, 0x0021 * 4 + 2) != 0)); // a DOS vector is set
}

void show_other_services(const Screen& s) {
    s.put(4, 0, "bios");
    s.hex(4, 5, pc::memory_size_kb());
    const uint32_t ticks = pc::timer_ticks();
    pc::dos_idle();
    const uint32_t later = pc::timer_ticks();
    // Ticks that pass during one idle call; the difference stays correct across a wrap of the
    // counter.
    s.hex(4, 10, uint16_t(later - ticks));
    const uint8_t speaker = pc::speaker_port_read();
    pc::speaker_port_write(uint8_t(speaker | 0x02));
    // Sets bit 1 and clears it again, so the final read shows the port's resting value.
    pc::speaker_port_write(uint8_t(speaker & ~0x02));
    s.hex(4, 15, pc::speaker_port_read());

    const pc::MouseReset reset = pc::mouse_reset();
    s.hex(4, 20, reset.status);
    s.hex(4, 25, reset.buttons);
    pc::mouse_set_position(100, 60);
    const pc::MouseState mouse = pc::mouse_state();
    s.hex(4, 30, mouse.buttons);
    s.hex(4, 35, mouse.x);
    s.hex(4, 40, mouse.y);

    const pc::Date date = pc::dos_get_date();
    const pc::Time time = pc::dos_get_time();
    s.put(5, 0, "date");
    s.hex(5, 5, date.year);
    s.hex(5, 10, uint16_t(date.month << 8 | date.day));
    s.hex(5, 15, date.weekday);
    s.hex(5, 20, uint16_t(time.hour << 8 | time.minute));
    s.hex(5, 25, uint16_t(time.second << 8 | time.hundredths));
}

void show_dos_state(const Screen& s) {
    s.put(6, 0, "dos");
    const pc::FarAddress old = pc::dos_get_vector(0x60);
    pc::dos_set_vector(0x60, {0x1234, 0x5678});
    const pc::FarAddress now = pc::dos_get_vector(0x60);
    pc::dos_set_vector(0x60, old);
    s.hex(6, 4, now.segment);
    s.hex(6, 9, now.offset);
    // Vector 60h is stored at 0x180, so this is the offset word read back after the restore.
    s.hex(6, 14, pc::far_read16(0x0000, 0x0180)); // restored
    const uint8_t check = pc::dos_get_break_check();
    pc::dos_set_break_check(1);
    s.hex(6, 19, pc::dos_get_break_check());
    pc::dos_set_break_check(check);
    s.hex(6, 24, check);

    uint16_t answer = 0;
    // A request for 0xFFFF paragraphs is expected to fail and to leave the largest free block in
    // answer.
    s.hex(7, 0, pc::dos_allocate(0xFFFF, &answer));
    s.hex(7, 5, answer);
    s.hex(7, 10, pc::dos_allocate(0x0010, &answer));
    s.hex(7, 15, uint16_t(answer != 0));
    s.hex(7, 20, pc::dos_resize(pc::program_segment(), 0xFFFF, &answer));
    s.hex(7, 25, answer);
    s.hex(7, 30, pc::dos_resize(pc::program_segment(), 0x1100, &answer));
    pc::dos_set_process(pc::program_segment());
}

// DOS output goes to the cursor of the active page: put it where it can be seen.
void write_to_dos(uint8_t page) {
    // 0x0800 is row 8, column 0; the high byte is the row.
    pc::video_set_cursor_pos(page, 0x0800);
    pc::dos_write_char('>');
    pc::dos_write_string(message_offset);
    pc::video_teletype('!');
}

// Each key: its code on row 10 on, its character to both printer ports and the first serial
// port with their status bytes; a bell for 'b'. Esc ends the probe.
uint8_t read_keys(const Screen& s) {
    uint8_t count = 0;
    for (;;) {
        uint16_t key = 0;
        while (!pc::key_peek(&key)) pc::dos_idle();
        const uint16_t read = pc::key_read();
        // Twelve rows per group of 25 columns: the 14th key (count 13) goes to row 11, column 25.
        const uint8_t row = uint8_t(10 + count % 12);
        const uint8_t column = uint8_t(count / 12 * 25);
        s.hex(row, column, read);
        // 1 when the key that was peeked is the key that was read.
        s.hex(row, uint8_t(column + 5), uint16_t(read == key));
        ++count;
        // Scan code 01 is Esc; it is counted but is not sent to the ports, so "a b Esc" ends with
        // 3.
        if (read >> 8 == 0x01) return count;
        const uint8_t ch = uint8_t(read);
        if (ch == 'b') pc::video_teletype(7);
        s.hex(row, uint8_t(column + 10), pc::printer_send(0, ch));
        s.hex(row, uint8_t(column + 15), pc::printer_send(1, ch));
        s.hex(row, uint8_t(column + 20), pc::serial_send(0, ch));
    }
}

} // namespace

void run_probe() {
    const Screen s = find_screen();
    s.clear();
    show_video(s);
    show_near_memory(s);
    show_far_memory(s);
    show_other_services(s);
    show_dos_state(s);
    write_to_dos(pc::video_get_mode().page);
    pc::dos_terminate(read_keys(s));
}

} // namespace probe
