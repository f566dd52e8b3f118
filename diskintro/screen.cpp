// The screen, cursor and break statements.
#include "diskintro/intro.h"
#include "services/text_page.h"

namespace diskintro {
namespace {

constexpr uint16_t page_cells = 2000;
constexpr uint16_t row_bytes = 160;
constexpr uint8_t clear_attribute = 0x07;

uint8_t high_nibble(uint8_t b) { return uint8_t(b >> 4); }
uint8_t with_high_nibble(uint8_t b, uint16_t nibble) { return uint8_t((b & 0x0F) | (nibble & 0x0F) << 4); }

// f, b, h and r: I's foreground and background, J's background, the border; each argument
// that is not given leaves its part as it is. A monochrome screen has no border to set.
uint16_t set_main_colours(uint16_t at) {
    uint8_t main = variable('I');
    if (const Argument f = eval_argument(at, main & 0x0F, main & 0x0F); f.given)
        main = uint8_t((main & 0xF0) | (f.value & 0x0F));
    if (const Argument b = eval_argument(at, high_nibble(main), high_nibble(main)); b.given)
        main = with_high_nibble(main, b.value);
    set_variable('I', main);
    const uint8_t second = variable('J');
    if (const Argument h = eval_argument(at, high_nibble(second), high_nibble(second)); h.given)
        set_variable('J', with_high_nibble(second, h.value));
    if (!mono_screen()) {
        if (const Argument r = eval_argument(at, 0, 0); r.given) pc::video_set_border(uint8_t(r.value));
    }
    return at;
}

} // namespace

void exec_screen_statement(uint16_t at) {
    const uint8_t kind = pc::near_read8(at);
    at = after_kind(at);
    const uint16_t segment = get(field::screen_segment);
    switch (kind) {
    case 'A': set_main_colours(at); break;
    case 'B':
        services::put_cells(segment, 0, ' ', clear_attribute, page_cells);
        pc::video_set_cursor_pos(uint8_t(get(field::screen_page)), 0x0000);
        break;
    case 'C': {
        set_main_colours(at);
        uint16_t row = get(field::window_offset);
        for (uint8_t n = uint8_t(get(field::window_height)); n != 0; --n, row = uint16_t(row + row_bytes))
            services::put_cells(segment, row, ' ', variable('I'), get(field::window_width));
        break;
    }
    default: {
        // The second attribute: both arguments always apply.
        const uint8_t main = variable('I'), second = variable('J');
        const uint8_t foreground = uint8_t(eval_argument(at, main & 0x0F, main & 0x0F).value & 0x0F);
        const uint16_t background = eval_argument(at, high_nibble(second), high_nibble(second)).value;
        set_variable('J', with_high_nibble(foreground, background));
        break;
    }
    }
}

void exec_cursor_statement(uint16_t at) {
    const uint8_t kind = pc::near_read8(at);
    at = after_kind(at);
    if (kind != '2') {
        if (const Argument size = eval_argument(at, 0, 0); size.given) set(field::cursor_size, size.value & 7);
    }
    const uint8_t page = uint8_t(get(field::screen_page));
    const uint16_t now = pc::video_get_cursor(page).pos;
    const uint8_t row = uint8_t(eval_argument(at, uint8_t(now >> 8), uint8_t(now >> 8)).value);
    set_variable('F', row);
    const uint8_t column = uint8_t(eval_argument(at, uint8_t(now), uint8_t(now)).value);
    pc::video_set_cursor_pos(page, uint16_t(row << 8 | column));
    show_cursor();
}

// A switches DOS break checking off, B on; DOS gets the kind letter - 41h.
void exec_break_statement(uint16_t at) {
    const uint8_t kind = pc::near_read8(at);
    set(field::break_mode, kind);
    pc::dos_set_break_check(uint8_t(kind - 'A'));
}

} // namespace diskintro
