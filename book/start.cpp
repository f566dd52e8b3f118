#include "book/book_layout.h"
#include "book/fields.h"
#include "book/reader.h"
#include "pc/pc.h"
#include "services/bell.h"
#include "services/keyboard.h"
#include "services/marked_text.h"
#include "services/screen.h"

namespace book {
namespace {

using L = Layout;

constexpr uint16_t command_tail = 0x81; // in the program segment prefix, ended by CR
constexpr uint16_t save_buffer_distance = 0x1000; // paragraphs from the program segment
constexpr uint16_t hidden_cursor = 0x2000;
constexpr uint8_t mono_mode = 7;
constexpr uint16_t quit_box_offset = 174; // one row up and 7 columns left of dialog_anchor

// The first decimal number of the command tail: blanks and every byte that is no digit are
// skipped, a byte below 20h (the closing CR, a TAB) ends the scan with no number. Only the
// first run of digits counts, read modulo 65,536. False when there is no number.
bool read_command_line_number(uint16_t* number) {
    uint16_t at = command_tail;
    uint8_t b;
    for (;;) {
        b = pc::near_read8(at);
        if (b < 0x20) return false;
        if (b >= '0' && b <= '9') break;
        at = uint16_t(at + 1);
    }
    uint16_t value = 0;
    while (b >= '0' && b <= '9') {
        value = uint16_t(value * 10 + (b - '0'));
        at = uint16_t(at + 1);
        b = pc::near_read8(at);
    }
    *number = value;
    return true;
}

// The video mode is never set: mode 7 is the monochrome page at B000h with the mono colours,
// any other mode a colour text page at B800h plus 100h per page.
void set_up_video() {
    const pc::VideoMode video = pc::video_get_mode();
    uint8_t page = video.page;
    if (video.mode == mono_mode) {
        for (uint16_t i = 0; i < field::colours.width; ++i)
            pc::near_write8(uint16_t(field::colours.offset + i),
                            pc::near_read8(uint16_t(field::mono_colours.offset + i)));
        page = 0;
        set(field::screen_segment, 0xB000);
    } else {
        set(field::screen_segment, uint16_t(0xB800 + 0x100 * page));
    }
    set(field::screen_page, page);
}

} // namespace

void start_book() {
    set(field::save_segment, uint16_t(pc::program_segment() + save_buffer_distance));
    uint16_t number;
    if (read_command_line_number(&number)) {
        if (number == 0) {
            set(field::start_in_chapter, 0);
        } else {
            const uint16_t count = get(field::chapter_count);
            set(field::index_top, uint16_t((number < count ? number : count) - 1));
        }
    }
    set_up_video();
    const pc::CursorState cursor = pc::video_get_cursor(uint8_t(get(field::screen_page)));
    set(field::saved_cursor_pos, cursor.pos);
    set(field::saved_cursor_shape, cursor.shape);
    services::save_screen<L>();
    pc::video_set_cursor_shape(hidden_cursor);

    set(field::redraw, redraw_full);
    if (get(field::start_in_chapter) != 0) open_chapter();
    for (;;) {
        if (get(field::start_in_chapter) == 0)
            run_index();
        else
            run_chapter_view();
    }
}

uint8_t next_key() {
    const uint16_t key = services::read_key_upper();
    set(field::redraw, redraw_none);
    return services::scan_code(key);
}

void ask_quit() {
    if (get(field::ask_before_quit) != 1) services::exit_reader<L>();
    services::write_marked_block<L>(field::quit_box.offset,
                                    uint16_t(get(field::dialog_anchor) - quit_box_offset),
                                    services::colour<L>(9));
    services::beep();
    if (uint8_t(services::read_key_upper()) != 'N') services::exit_reader<L>();
    set(field::redraw, redraw_full);
}

} // namespace book
