// BIOS video (interrupt 10h) and the text pages. The cursor of each page, the cursor shape and
// the border colour live in the BIOS data area, as on a PC; the mode and the active page are
// fixed when the machine is made.
#include <algorithm>
#include <stdexcept>

#include "machine/cp437.h"
#include "machine/machine_impl.h"

namespace machine {
namespace {

void check_cell(int row, int column) {
    if (row < 0 || row >= screen_rows || column < 0 || column >= screen_columns)
        throw std::out_of_range("no cell at row " + std::to_string(row) + ", column " + std::to_string(column));
}

uint16_t cell_offset(int row, int column) { return uint16_t(2 * (row * screen_columns + column)); }

} // namespace

void Machine::Impl::init_video() {
    const bool mono = mode == 7;
    m.write8(bios_data_segment, bda::video_mode, mode);
    m.write16(bios_data_segment, bda::columns, screen_columns);
    m.write16(bios_data_segment, bda::page_size, 0x1000);
    m.write16(bios_data_segment, bda::page_start, uint16_t(page * 0x1000));
    m.write8(bios_data_segment, bda::active_page, page);
    m.write16(bios_data_segment, bda::cursor_shape, mono ? 0x0B0C : 0x0607);
    m.write16(bios_data_segment, bda::crtc_port, mono ? 0x3B4 : 0x3D4);
    m.write8(bios_data_segment, bda::mode_control, 0x29);
    m.write8(bios_data_segment, bda::rows_minus_one, screen_rows - 1);
    m.write16(bios_data_segment, bda::char_height, mono ? 14 : 16);
    // Every page starts blank: spaces in light grey on black.
    const int pages = mono ? 1 : 8;
    for (int p = 0; p < pages; ++p)
        for (int cell = 0; cell < screen_rows * screen_columns; ++cell)
            m.write16(page_segment(uint8_t(p)), uint16_t(2 * cell), 0x0720);
}

uint16_t Machine::Impl::page_segment(uint8_t which) const {
    return mode == 7 ? 0xB000 : uint16_t(0xB800 + 0x100 * (which & 7));
}

void Machine::Impl::video(Regs& r) {
    switch (r.ah()) {
    case 0x01: m.write16(bios_data_segment, bda::cursor_shape, r.cx); break;
    case 0x02: m.write16(bios_data_segment, uint16_t(bda::cursor_pos + 2 * (r.bh() & 7)), r.dx); break;
    case 0x03:
        r.dx = m.cursor_pos(r.bh());
        r.cx = m.cursor_shape();
        break;
    case 0x0B:
        if (r.bh() == 0) m.write8(bios_data_segment, bda::palette, r.bl() & 0x1F);
        break;
    case 0x0E: teletype(r.al()); break;
    case 0x0F:
        r.set_al(mode);
        r.set_ah(screen_columns);
        r.set_bh(page);
        break;
    default: break;
    }
}

// Teletype output on the active page: CR, LF and BS move the cursor, BEL rings the bell and
// writes nothing, any other byte is written (keeping the cell's attribute) and the cursor moves
// on, to the next row after column 79. Below the last row the page scrolls up by one row; the
// new row is blank in the attribute of the cell under the cursor.
void Machine::Impl::teletype(uint8_t ch) {
    const uint16_t segment = page_segment(page);
    const uint16_t pos_at = uint16_t(bda::cursor_pos + 2 * page);
    const uint16_t pos = m.read16(bios_data_segment, pos_at);
    int row = std::min(pos >> 8, screen_rows - 1);
    int column = std::min(pos & 0xFF, screen_columns - 1);
    switch (ch) {
    case 0x07:
        ++bell_count;
        if (m.on_bell) m.on_bell();
        return;
    case 0x08:
        if (column > 0) --column;
        break;
    case 0x0D: column = 0; break;
    case 0x0A: ++row; break;
    default:
        m.write8(segment, cell_offset(row, column), ch);
        if (++column == screen_columns) {
            column = 0;
            ++row;
        }
        break;
    }
    if (row == screen_rows) {
        row = screen_rows - 1;
        const uint8_t attr = m.read8(segment, uint16_t(cell_offset(row, column) + 1));
        for (uint16_t at = 0; at < cell_offset(screen_rows - 1, 0); ++at)
            m.write8(segment, at, m.read8(segment, uint16_t(at + 2 * screen_columns)));
        for (int c = 0; c < screen_columns; ++c)
            m.write16(segment, cell_offset(row, c), uint16_t(attr << 8 | 0x20));
    }
    m.write16(bios_data_segment, pos_at, uint16_t(row << 8 | column));
}

uint8_t Machine::video_mode() const { return impl_->mode; }
uint8_t Machine::active_page() const { return impl_->page; }
uint16_t Machine::text_segment() const { return impl_->page_segment(impl_->page); }

std::array<uint8_t, 4000> Machine::text_page() const {
    std::array<uint8_t, 4000> page{};
    for (uint16_t at = 0; at < page.size(); ++at) page[at] = read8(text_segment(), at);
    return page;
}

uint8_t Machine::char_at(int row, int column) const {
    check_cell(row, column);
    return read8(text_segment(), cell_offset(row, column));
}

uint8_t Machine::attr_at(int row, int column) const {
    check_cell(row, column);
    return read8(text_segment(), uint16_t(cell_offset(row, column) + 1));
}

std::string Machine::row_bytes(int row) const {
    check_cell(row, 0);
    std::string bytes;
    for (int c = 0; c < screen_columns; ++c) bytes += char(char_at(row, c));
    return bytes;
}

std::string Machine::screen_text() const {
    std::string text;
    for (int row = 0; row < screen_rows; ++row) text += cp437_to_utf8(row_bytes(row)) + "\n";
    return text;
}

uint16_t Machine::cursor_pos(uint8_t page) const {
    return read16(bios_data_segment, uint16_t(bda::cursor_pos + 2 * (page & 7)));
}

uint16_t Machine::cursor_shape() const { return read16(bios_data_segment, bda::cursor_shape); }
uint8_t Machine::border_colour() const { return read8(bios_data_segment, bda::palette); }

} // namespace machine
