#include "pc/pc.h"
#include "roll/reader.h"
#include "services/command_line.h"
#include "services/keyboard.h"
#include "services/quit_box.h"
#include "services/screen.h"
#include "services/scrolling.h"
#include "services/text_page.h"

namespace roll {
namespace {

using L = Layout;

// The roll saves and restores the whole page, 2,000 cells from its first byte, whatever
// screen_shift and screen_cells hold.
constexpr uint16_t saved_cells = 2000;

} // namespace

void start_roll() {
    set(field::save_segment, uint16_t(pc::program_segment() + services::save_buffer_distance));
    // Line N on top (as far as the last full page allows): N - 1 one-line moves, made before
    // the screen is set up.
    uint16_t number;
    if (services::read_command_line_number(&number) && number >= 2)
        services::scroll_lines_down<L>(uint16_t(number - 1));
    services::set_up_video<L>();
    set(field::saved_cursor_shape, pc::video_get_cursor(uint8_t(get(field::screen_page))).shape);
    services::copy_cells(get(field::screen_segment), 0, get(field::save_segment), 0, saved_cells);
    pc::video_set_cursor_shape(services::hidden_cursor);
    run_roll_view();
}

void ask_quit() {
    if (get(field::ask_before_quit) != 1) exit_reader();
    services::show_quit_box<L>(field::quit_box.offset);
    if (services::scan_code(pc::key_read()) != services::scan::n) exit_reader();
    set(field::redraw, services::redraw_full);
}

// The cursor was never moved, so it stands where it stood when the roll started.
void exit_reader() {
    pc::video_set_cursor_shape(get(field::saved_cursor_shape));
    services::copy_cells(get(field::save_segment), 0, get(field::screen_segment), 0, saved_cells);
    pc::dos_terminate(0);
}

} // namespace roll
