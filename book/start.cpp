/*
 * Starts the book reader and runs its screen loop, and holds the key wait and the quit prompt.
 * start_book picks the starting screen from the command line, sets up the video, saves the cursor
 * and the screen, hides the cursor, and then loops for ever, running the index or the chapter view
 * as start_in_chapter says. next_key drops the redraw level to redraw_none after each key, so only
 * a key handler raises it again.
 */
#include "book/book_layout.h"
#include "book/fields.h"
#include "book/reader.h"
#include "pc/pc.h"
#include "services/command_line.h"
#include "services/keyboard.h"
#include "services/quit_box.h"
#include "services/screen.h"

namespace book {
namespace {

using L = Layout;

} // namespace

void start_book() {
    set(field::save_segment, uint16_t(pc::program_segment() + services::save_buffer_distance));
    uint16_t number;
    if (services::read_command_line_number(&number)) {
        if (number == 0) {
            set(field::start_in_chapter, 0);
        } else {
            // A number n from 1 puts chapter n on the list's top row, capped at the last chapter:
            // with 3 chapters, 5 gives index_top 2. A 0 opens the index.
            const uint16_t count = get(field::chapter_count);
            set(field::index_top, uint16_t((number < count ? number : count) - 1));
        }
    }
    services::set_up_video<L>();
    const pc::CursorState cursor = pc::video_get_cursor(uint8_t(get(field::screen_page)));
    set(field::saved_cursor_pos, cursor.pos);
    set(field::saved_cursor_shape, cursor.shape);
    services::save_screen<L>();
    pc::video_set_cursor_shape(services::hidden_cursor);

    set(field::redraw, redraw_full);
    // Loads the chapter's entry before the first pass, when the start is in the chapter view.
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
    services::show_quit_box<L>(field::quit_box.offset);
    // Because read_key_upper is used, both n and N keep the reader running, and any other key
    // quits.
    if (uint8_t(services::read_key_upper()) != 'N') services::exit_reader<L>();
    set(field::redraw, redraw_full);
}

} // namespace book
