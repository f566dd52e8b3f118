// The print dialog, in which the user picks the port and the left margin, and the printout of
// the whole document. Everything is placed from dialog_anchor (row R, column K).
#include "pc/pc.h"
#include "roll/print_dialog_layout.h"
#include "roll/reader.h"
#include "services/keyboard.h"
#include "services/number.h"
#include "services/print_dialog.h"
#include "services/printer.h"

namespace roll {
namespace {

using L = Layout;

} // namespace

// Keys straight from the BIOS, told apart by scan code alone; no key rings the bell. The whole
// dialog is drawn again after every option change, which blanks the margin field first.
void run_print_dialog() {
    for (;;) {
        draw_print_dialog();
        for (;;) {
            const uint8_t scan_code = services::scan_code(pc::key_read());
            if (scan_code == services::scan_esc) return;
            if (scan_code == services::scan::enter) {
                print_document();
                return;
            }
            if (scan_code == services::scan::p) {
                pc::near_write16(L::print_port(), uint16_t((pc::near_read16(L::print_port()) + 1) & 3));
                break;
            }
            if (services::step_left_margin<L>(scan_code)) break;
        }
    }
}

// The port name in the attribute in which the texts end; the margin's digits take the
// attributes of the field that the texts leave in colours[3].
void draw_print_dialog() {
    const services::BlockEnd texts =
        services::draw_print_dialog_box<L>(dialog::middle_rows, uint16_t(fixed_block() + texts::print_dialog_texts));
    const uint16_t anchor = get(field::dialog_anchor);
    render_marked_text(uint16_t(fixed_block() + texts::port_names + port_name_width * pc::near_read16(L::print_port())),
                       uint16_t(anchor - dialog::port_offset), texts.attribute, port_name_width);
    services::write_number<L>(pc::near_read16(L::left_margin()), uint16_t(anchor - dialog::margin_offset));
}

// Every line behind the margin, a form feed after every page_lines lines and none at the end
// unless the line count is a multiple of it. A stop leaves the loop running on without output.
void print_document() {
    set(field::redraw, services::redraw_full);
    set(field::printed_lines, 0);
    services::print_lines<L>(get(field::document_start), get(field::line_count));
}

} // namespace roll
