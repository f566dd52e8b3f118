// The roll's view: the frame with the title on its top border and the status text on its
// bottom border, the line counter ending on column 78 of row 0, the text window and its scroll
// marks.
#include "pc/pc.h"
#include "roll/reader.h"
#include "services/keyboard.h"
#include "services/number.h"
#include "services/screen.h"
#include "services/scrolling.h"
#include "services/text_window.h"

namespace roll {
namespace {

using L = Layout;

} // namespace

void run_roll_view() {
    set(field::redraw, services::redraw_full);
    for (;;) {
        draw_view_header();
        set(field::redraw, services::redraw_none);
        services::draw_text_window<L>(find_line(get(field::top_line)));
        // Straight from the BIOS: no idle call while waiting, the character not folded.
        const uint16_t key = pc::key_read();
        set(field::redraw, services::redraw_none);
        handle_view_key(key);
    }
}

// Title, status text and the counter's label are written up to their NULs with no cell limit.
// The counter is written over the border without clearing it: a shorter one leaves the cells
// it no longer covers as the longer one left them until the next full redraw.
void draw_view_header() {
    const uint8_t frame = services::colour<L>(0);
    if (get(field::redraw) > services::redraw_body) {
        services::draw_screen_frame<L>(frame);
        const services::TextEnd title =
            render_marked_text(field::title.offset, services::shifted<L>(services::view_title_cell), frame, services::no_cell_limit);
        render_marked_text(field::status_text.offset, get(field::status_pos), title.attribute, services::no_cell_limit);
    }
    if ((get(field::display_flags) & hide_line_number) == 0 && get(field::line_count) > get(field::text_rows))
        services::write_labelled_number<L>(services::shifted<L>(uint16_t(2 * get(field::text_width))),
                                           uint16_t(get(field::top_line) + 1), field::line_label.offset);
}

// No Enter, Left or Right here; the Shift, Ctrl and Alt forms of a key act as the key.
void handle_view_key(uint16_t key) {
    const uint8_t scan_code = services::scan_code(key);
    if (services::handle_scroll_key<L>(scan_code)) return;
    if (scan_code == services::scan_esc)
        ask_quit();
    else if (scan_code == services::scan::p && get(field::print_enabled) == 1)
        run_print_dialog();
}

} // namespace roll
