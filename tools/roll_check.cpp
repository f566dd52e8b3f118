#include "tools/roll_check.h"

#include <vector>

#include "roll/roll_settings.h"
#include "roll/roll_texts.h"
#include "tools/document_text.h"
#include "tools/page_reach.h"
#include "tools/reader_check.h"
#include "tools/reader_image.h"
#include "tools/roll_image.h"

namespace tools {
namespace {

namespace field = roll::field;
constexpr uint32_t base = ImageView::base;
constexpr int32_t page_bytes = 4000; // the 80 x 25 cells of the text page

// The cells from byte offset `from` to byte offset `to` (one past the last) must lie on the
// page, from its first cell; `what` names them. The same rule as the shared check of stored
// positions on the page, and to be folded onto it.
std::string page_fault(const std::string& what, int32_t from, int32_t to) {
    if (from < 0 || to > page_bytes || from % 2 != 0)
        return what + " reaches from " + std::to_string(from) + " to " + std::to_string(to) +
               ", off the text page of bytes 0 to " + std::to_string(page_bytes);
    return {};
}

// The cells a text field takes when the reader writes it, by the roll's whole markup.
int32_t text_cells(const ImageView& image, const SettingsField& f) {
    const auto bytes = image.bytes(f.offset, f.offset + *image.string_length(f.offset, f.offset + f.width));
    return int32_t(count_cells({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, Markup::document_line));
}

// The screen: geometry that keeps the view on the page, and the stored positions of the status
// text, the scroll marks and the boxes around dialog_anchor.
std::string check_screen(const ImageView& image) {
    if (std::string fault = bounds_fault(image, {
            {field::text_width, 1, 78, "the cells of a window row inside the frame"},
            {field::text_rows, 1, 22, "the rows of the text window, 2 to 23"},
            {field::frame_middle_rows, 1, 22, "the frame's middle rows on a screen of 25"},
        });
        !fault.empty())
        return fault;
    if (std::string fault = screen_shift_fault(image, field::screen_shift); !fault.empty()) return fault;
    const int32_t title = 4 + image.get(field::screen_shift);
    if (std::string fault = page_fault("the title from row 0, column 2", title, title + 2 * text_cells(image, field::title));
        !fault.empty())
        return fault;
    const int32_t status = image.get(field::status_pos);
    if (std::string fault = page_fault("status_text at status_pos", status, status + 2 * text_cells(image, field::status_text));
        !fault.empty())
        return fault;
    for (int i = 0; i < 4; ++i) {
        const int32_t cell = image.word(field::arrow_cells.offset + 2 * i);
        if (std::string fault = page_fault("arrow_cells " + std::to_string(i), cell, cell + 2); !fault.empty()) return fault;
    }
    // The print dialog's black area, rows R-4 to R+1, columns K-12 to K+13 around the anchor,
    // holds the printing boxes; the quit box starts one row up and 7 columns left of it, a row
    // for each row string and at most 80 cells a row.
    const int32_t anchor = image.get(field::dialog_anchor);
    if (std::string fault = page_fault("the print dialog around dialog_anchor", anchor - 664, anchor + 188); !fault.empty())
        return fault;
    int32_t rows = 0;
    for (uint32_t at = field::quit_box.offset; image.byte(at) != 0; at += *image.string_length(at, field::quit_box.offset + field::quit_box.width) + 1)
        ++rows;
    return page_fault("the quit box at dialog_anchor", anchor - 174, anchor - 174 + 160 * std::max(rows - 1, 0) + 160);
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

} // namespace tools
