#include "formats/roll_check.h"

#include <cstdint>
#include <vector>

#include "formats/page_reach.h"
#include "formats/reader_check.h"
#include "formats/reader_image.h"
#include "formats/roll_image.h"
#include "formats/text_cells.h"
#include "roll/print_dialog_layout.h"
#include "roll/roll_settings.h"
#include "roll/roll_texts.h"
#include "services/print_boxes.h"
#include "services/print_dialog.h"
#include "services/printer.h"
#include "services/quit_box.h"
#include "services/text_window.h"

namespace formats {
namespace {

namespace field = roll::field;
constexpr uint32_t base = ImageView::base;

// The title from row 0, column 2 and the status text at status_pos, each up to its NUL with no
// cell limit; the scroll marks; and around dialog_anchor the quit box and the printing boxes
// from one row up and 7 columns left of it (not moved to a character byte) and the print
// dialog: all of it on the page.
std::string check_positions(const ImageView& image) {
    const auto field_text = [&](const SettingsField& f) { return image.bytes(f.offset, f.offset + f.width); };
    const auto named = [&](const SettingsField& f, uint16_t value) { return std::string(f.name) + " " + hex_word(value); };
    const auto unlimited_cells = [&](const SettingsField& f) {
        return text_cells(field_text(f), Markup::document_line, services::no_cell_limit);
    };
    const uint16_t title = uint16_t(services::view_title_cell + image.get(field::screen_shift));
    if (std::string fault = PageReach()
                                .cells(0, unlimited_cells(field::title))
                                .check(title, "the title", "its cells from row 0, column 2");
        !fault.empty())
        return fault;
    const uint16_t status = image.get(field::status_pos);
    if (std::string fault = PageReach()
                                .cells(0, unlimited_cells(field::status_text))
                                .check(status, named(field::status_pos, status), "status_text");
        !fault.empty())
        return fault;
    if (std::string fault = arrow_cells_fault(image, field::arrow_cells); !fault.empty()) return fault;

    const uint16_t anchor = image.get(field::dialog_anchor);
    PageReach reach;
    reach.rows(-services::quit_box_offset, block_cells(field_text(field::quit_box), Markup::document_line, false));
    reach.rows(-services::print_box_offset, block_cells(services::printing_box, Markup::document_line, false));
    reach.rows(-services::print_box_offset, block_cells(services::print_error_box, Markup::document_line, false));
    reach.box(-services::dialog_black_area_offset, services::dialog_black_area_width,
              services::dialog_black_area_middle(roll::dialog::middle_rows));
    reach.box(-services::dialog_box_offset, services::dialog_box_width, roll::dialog::middle_rows);
    reach.rows(-services::dialog_texts_offset, block_cells(roll::print_dialog_texts, Markup::document_line, false));
    // The port name, and the 16-bit margin leftwards from its last digit.
    const int32_t margin_digits = int32_t(decimal_digits(UINT16_MAX));
    reach.cells(-roll::dialog::port_offset, roll::port_name_width)
        .cells(-roll::dialog::margin_offset - 2 * (margin_digits - 1), uint32_t(margin_digits));
    return reach.check(anchor, named(field::dialog_anchor, anchor), "the quit box, the print dialog or a printing box");
}

// The line counter, when the view shows one: it ends on column text_width of row 0 and is
// written leftwards (a blank, the line number, line_label with no cell limit), at its widest
// for the last full window.
std::string check_line_counter(const ImageView& image) {
    const uint16_t count = image.get(field::line_count);
    const uint16_t rows = image.get(field::text_rows);
    if ((image.get(field::display_flags) & roll::hide_line_number) != 0 || count <= rows) return {};
    const SettingsField& label = field::line_label;
    PageReach reach;
    labelled_number_reach(reach, 0, decimal_digits(uint32_t(count - rows + 1)),
                          *image.string_length(label.offset, label.offset + label.width),
                          text_cells(image.bytes(label.offset, label.offset + label.width), Markup::document_line,
                                     services::no_cell_limit));
    const uint16_t width = image.get(field::text_width);
    return reach.check(uint16_t(image.get(field::screen_shift) + 2 * width),
                       std::string(field::text_width.name) + " " + std::to_string(width), "the line counter");
}

// The screen: geometry that keeps the view on the page, and the stored positions.
std::string check_screen(const ImageView& image) {
    if (std::string fault = bounds_fault(image, {
            {field::text_width, 1, 78, "the cells of a window row inside the frame"},
            {field::text_rows, 1, 22, "the rows of the text window, 2 to 23"},
            {field::frame_middle_rows, 1, 22, "the frame's middle rows on a screen of 25"},
        });
        !fault.empty())
        return fault;
    if (std::string fault = screen_shift_fault(image, field::screen_shift); !fault.empty()) return fault;
    if (std::string fault = check_line_counter(image); !fault.empty()) return fault;
    return check_positions(image);
}

// The block of print state and texts that ends where the document begins.
std::string check_print_block(const ImageView& image, uint32_t document) {
    const std::vector<uint8_t> block = roll_fixed_block();
    if (document < roll::roll_settings_end + block.size() || document > image.end())
        return "document_start " + hex_word(uint16_t(document)) + " puts the document outside the image";
    const uint32_t first = document - uint32_t(block.size());
    const auto texts = image.bytes(first + roll::texts::print_dialog_texts, document);
    if (!std::equal(texts.begin(), texts.end(), block.begin() + roll::texts::print_dialog_texts))
        return "the reader's print texts do not end where the document begins (" + hex_word(uint16_t(document)) + ")";
    const uint16_t port = image.word(first + roll::texts::print_port);
    if (port > 3) return "print_port " + std::to_string(port) + " names no port (0 LPT1 to 3 COM2)";
    return {};
}

// RollDocument: line_count lines from document_start to the image's end, each one the reader
// can show; top_line no further than the last full window.
std::string check_document(const ImageView& image, uint32_t document) {
    const uint16_t count = image.get(field::line_count);
    if (count == 0) return "the document has no lines (line_count is 0)";
    if (image.byte(image.end() - 1) != 0) return "the document does not end with a NUL";
    uint32_t lines = 0;
    for (uint32_t p = document; p < image.end(); ++lines) {
        const uint32_t length = *image.string_length(p, image.end());
        const auto line = image.bytes(p, p + length);
        const std::string fault = document_line_fault({reinterpret_cast<const char*>(line.data()), line.size()});
        if (!fault.empty()) return "line " + std::to_string(lines + 1) + " of the document: " + fault;
        p += length + 1;
    }
    if (lines != count)
        return "line_count is " + std::to_string(count) + ", but the document holds " + std::to_string(lines) + " lines";
    const uint16_t rows = image.get(field::text_rows);
    const uint16_t last_top = count > rows ? uint16_t(count - rows) : 0;
    if (image.get(field::top_line) > last_top)
        return field_value(image, field::top_line) + " is past the last full window of the document (top line " +
               std::to_string(last_top) + " of " + std::to_string(count) + " lines, " + std::to_string(rows) + " rows)";
    return {};
}

} // namespace

std::string check_roll_file(std::span<const uint8_t> file) {
    if (std::string fault = machine::check_program_file(file); !fault.empty()) return fault;
    const ReaderKind kind = reader_kind(file);
    if (kind == ReaderKind::book) return "this is a book file, not a roll file";
    const ImageView image(file.subspan(machine::program_header_size));
    if (image.end() < roll::roll_settings_end)
        return "the image has " + std::to_string(image.end() - base) + " bytes, too few to hold the roll's settings block";
    if (kind != ReaderKind::roll) return "the image does not begin with the jump over the roll's settings block";
    if (std::string fault = text_fields_fault(image, {field::title, field::status_text, field::line_label}, field::quit_box);
        !fault.empty())
        return fault;
    if (std::string fault = check_screen(image); !fault.empty()) return fault;
    const uint32_t document = image.get(field::document_start);
    if (std::string fault = check_print_block(image, document); !fault.empty()) return fault;
    return check_document(image, document);
}

} // namespace formats
