/*
 * Checks a book program file against the rules the reader relies on, and gives back an empty
 * string when it passes or one sentence naming the first fault found. check_book_file checks the
 * program header and the kind of reader, then reads the image behind the header: the jump over the
 * settings block, the settings' text fields, the chapter count, the screen geometry, the start-up
 * settings and the stored positions. After that come the fixed texts before the document, the
 * chapter table, the titles, each chapter's text and finally the chapter view's position text. The
 * order matters: the chapter count is known to be nonzero, and the table known to lie inside the
 * image, before any step reads entries from it.
 */
#include "formats/book_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "book/book_settings.h"
#include "book/book_texts.h"
#include "book/print_dialog_layout.h"
#include "book/reader.h"
#include "formats/book_image.h"
#include "formats/page_reach.h"
#include "formats/reader_check.h"
#include "formats/reader_image.h"
#include "formats/text_cells.h"
#include "machine/program_file.h"
#include "services/print_boxes.h"
#include "services/print_dialog.h"
#include "services/printer.h"
#include "services/quit_box.h"

namespace formats {
namespace {

namespace field = book::field;
// The image's first byte sits at base, so each offset stored in the settings gets base added to
// become an image address.
constexpr uint32_t base = ImageView::base;

// Only the low 16 bits are shown: 0x10234 prints as the word 0x0234.
std::string hex(uint32_t value) { return hex_word(uint16_t(value)); }

// Chapters are counted from 1 in messages, so index 0 reads "chapter 1".
std::string chapter_name(size_t k) { return "chapter " + std::to_string(k + 1); }

using Image = ImageView;

// The views must stay on the 80 x 25 page and the saved screen in its 2,000-cell buffer: a
// field beyond these bounds makes the reader draw or copy far outside them, and large enough
// values make every pass take billions of writes.
std::string check_screen_geometry(const Image& image) {
    // Each field is held to the lower and upper bound listed with it, and the text says what that
    // bound keeps inside the screen.
    if (std::string fault = bounds_fault(image, {
            {field::text_width, 1, 78, "the cells of a window row inside the frame"},
            {field::text_rows, 1, 22, "the rows of the index list and the chapter window, 2 to 23"},
            {field::frame_middle_rows, 1, 22, "the frame's middle rows on a screen of 25"},
            {field::bar_width, 0, 76, "the bar's cells from column 4"},
            {field::list_clear_width, 0, 77, "the cells cleared from column 3"},
            {field::screen_cells, 0, 2000, "the cells of the screen-save buffer"},
        });
        !fault.empty())
        return fault;
    return screen_shift_fault(image, field::screen_shift);
}

// Every stored position with what the reader writes from it (its own fixed offsets added):
// all of it on the page.
std::string check_positions(const Image& image) {
    // A text field's whole byte span, width bytes from its offset, including anything after its
    // NUL.
    const auto field_text = [&](const SettingsField& f) { return image.bytes(f.offset, f.offset + f.width); };
    const auto named = [&](const SettingsField& f, uint16_t value) { return std::string(f.name) + " " + hex(value); };
    const struct {
        const SettingsField& position;
        const SettingsField& text;
        const char* what;
    } texts[] = {
        {field::title_pos, field::book_title, "the book title on the index"},
        {field::index_status_pos, field::index_status, "index_status"},
        {field::scroll_status_pos, field::scroll_status, "scroll_status"},
        {field::short_status_pos, field::short_status, "short_status"},
    };
    // Each status text is measured in screen cells, with its markup taken out, from its stored
    // position; every one of those cells must land on the page.
    for (const auto& t : texts) {
        const uint16_t at = image.get(t.position);
        std::string fault = PageReach()
                                .cells(0, text_cells(field_text(t.text), Markup::marked_text))
                                .check(at, named(t.position, at), t.what);
        if (!fault.empty()) return fault;
    }
    if (std::string fault = arrow_cells_fault(image, field::arrow_cells); !fault.empty()) return fault;

    // The boxes: the quit box and the printing boxes from one row up and 7 columns left of the
    // anchor, the print dialog around it. The book's text blocks start on the character byte of
    // the cell they are given.
    const uint16_t anchor = image.get(field::dialog_anchor);
    // The anchor minus a fixed offset, wrapped in 16 bits and rounded down to an even byte so it
    // falls on a character byte, then given as a distance from the anchor: anchor 0x0500 and
    // offset 0x00A1 give 0x045F, then 0x045E, a distance of -0xA2.
    const auto block_at = [&](uint16_t before) { return int32_t(uint16_t(anchor - before) & 0xFFFE) - anchor; };
    // All the boxes and values are gathered into one reach and checked together against the anchor
    // at the end.
    PageReach reach;
    reach.rows(block_at(services::quit_box_offset), block_cells(field_text(field::quit_box), Markup::marked_text, true));
    reach.rows(block_at(services::print_box_offset), block_cells(services::printing_box, Markup::marked_text, true));
    reach.rows(block_at(services::print_box_offset), block_cells(services::print_error_box, Markup::marked_text, true));
    reach.box(-services::dialog_black_area_offset, services::dialog_black_area_width,
              services::dialog_black_area_middle(book::dialog::middle_rows));
    reach.box(-services::dialog_box_offset, services::dialog_box_width, book::dialog::middle_rows);
    reach.rows(block_at(services::dialog_texts_offset), block_cells(book::print_dialog_texts, Markup::marked_text, true));
    // The values: the option names, and the 16-bit margin leftwards from its last digit.
    const int32_t margin_digits = int32_t(decimal_digits(UINT16_MAX));
    // The margin's last digit sits at margin_offset, and each earlier digit lies two bytes further
    // left, so the first digit starts 2 * (digits - 1) bytes before it.
    reach.cells(-book::dialog::scope_offset, book::scope_name_width)
        .cells(-book::dialog::port_offset, book::port_name_width)
        .cells(book::dialog::form_feed_offset, book::form_feed_name_width)
        .cells(book::dialog::margin_offset - 2 * (margin_digits - 1), uint32_t(margin_digits));
    return reach.check(anchor, named(field::dialog_anchor, anchor), "the quit box, the print dialog or a printing box");
}

// The chapter view's position text ends on column text_width of row 0 and is built leftwards:
// a blank, the line number and line_label right-aligned, then from chapter_part_step (six
// cells) left of where the label's cells end, a blank, the chapter number and chapter_label.
// text_width must leave it room.
std::string check_position_text(const Image& image, uint16_t count, uint16_t most_lines) {
    // Bytes of a label up to its NUL, and the screen cells the label takes once its markup is
    // read.
    const auto label_bytes = [&](const SettingsField& f) { return *image.string_length(f.offset, f.offset + f.width); };
    const auto label_cells = [&](const SettingsField& f) { return text_cells(image.bytes(f.offset, f.offset + f.width), Markup::marked_text); };
    const uint8_t flags = uint8_t(image.get(field::display_flags));
    PageReach reach;
    // Distances grow leftwards from the text's last cell.
    int32_t cell = 0; // from the last cell, on column text_width
    if (!(flags & book::hide_line_number)) {
        const int32_t first = labelled_number_reach(reach, cell, decimal_digits(most_lines), label_bytes(field::line_label),
                                                    label_cells(field::line_label));
        // The chapter part is measured from chapter_part_step left of where the line label's cells
        // end, which lie two bytes per cell from first.
        cell = first + 2 * int32_t(label_cells(field::line_label)) - book::chapter_part_step;
    }
    if (!(flags & book::hide_chapter_numbers))
        labelled_number_reach(reach, cell, decimal_digits(count), label_bytes(field::chapter_label),
                              label_cells(field::chapter_label));
    const uint16_t width = image.get(field::text_width);
    // Every cell of the position text is measured back from its last cell, screen_shift plus two
    // bytes for each cell of text_width.
    return reach.check(uint16_t(image.get(field::screen_shift) + 2 * width),
                       std::string(field::text_width.name) + " " + std::to_string(width),
                       "the position text (chapter and line numbers)");
}

// The start-up values that the reader's index cursor moves and its print dialog keep in range
// from then on, and rely on being in range from the start.
std::string check_start_settings(const Image& image, uint16_t count) {
    const auto value = [&](const SettingsField& f) { return field_value(image, f); };
    const uint16_t rows = image.get(field::text_rows);
    const uint16_t top = image.get(field::index_top);
    const uint16_t row = image.get(field::index_row);
    // The first listed row must be a chapter: with 10 chapters, index_top runs from 0 to 9.
    if (top >= count)
        return value(field::index_top) + " puts the index list's first row past the last chapter (chapter_count " +
               std::to_string(count) + ")";
    if (row == 0 || row > rows)
        return value(field::index_row) + " is not a row of the index list (1 to text_rows, " +
               std::to_string(rows) + ")";
    // The sum is taken in 32 bits; with 10 chapters, top 8 and row 3 put the cursor on chapter 11
    // and fail.
    if (uint32_t(top) + row > count)
        return value(field::index_top) + " and " + value(field::index_row) + " put the index cursor on chapter " +
               std::to_string(uint32_t(top) + row) + " of " + std::to_string(count);
    if (image.get(field::print_port) > 3) return value(field::print_port) + " names no port (0 LPT1 to 3 COM2)";
    if (image.get(field::print_scope) > 1)
        return value(field::print_scope) + " is neither 0 (this chapter) nor 1 (all chapters)";
    if (image.get(field::print_form_feed) > 1) return value(field::print_form_feed) + " is neither 0 (no) nor 1 (yes)";
    return {};
}

std::string check_titles(const Image& image, uint32_t document, uint16_t count, uint16_t scan_limit) {
    // The title list must start inside the document, at or after the chapter table and before the
    // image's end.
    const uint32_t titles = image.get(field::titles_offset) + base;
    if (titles < document || titles >= image.end())
        return "titles_offset " + hex(titles - base) + " puts the title list outside the document";
    uint32_t p = titles;
    // One NUL-ended title per chapter, placed back to back.
    for (size_t k = 0; k < count; ++k) {
        const auto length = image.string_length(p, image.end());
        if (!length) return "the title of " + chapter_name(k) + " runs past the image's end";
        if (*length > max_chapter_title_bytes)
            return "the title of " + chapter_name(k) + " has " + std::to_string(*length) +
                   " bytes; an index row holds " + std::to_string(max_chapter_title_bytes);
        // The next title starts after this title's bytes and its NUL.
        p += *length + 1;
    }
    // The count includes every title's NUL.
    if (p - titles > scan_limit)
        return "the title list has " + std::to_string(p - titles) + " bytes, more than scan_limit (" +
               std::to_string(scan_limit) + ") lets the reader search";
    return {};
}

std::string check_chapters(const Image& image, uint32_t document, uint16_t count, uint16_t scan_limit) {
    const uint32_t table = document;
    const uint32_t texts = image.get(field::texts_offset) + base;
    if (texts < document || texts >= image.end())
        return "texts_offset " + hex(texts - base) + " puts the chapters' texts outside the document";
    std::vector<uint32_t> starts;
    for (uint16_t k = 0; k < count; ++k) {
        // Each table entry is four bytes: the text start relative to texts, then the line count.
        const uint32_t start = uint16_t(image.word(table + 4 * k) + texts); // 16-bit, as the reader adds
        // A text must start past the table, whose 4 * count + 2 bytes are checked to fit in the
        // image before this function runs.
        if (start < table + 4 * uint32_t(count) + 2 || start >= image.end())
            return "the table entry of " + chapter_name(k) + " leads to " + hex(start - base) +
                   ", outside the document";
        starts.push_back(start);
    }
    // A sorted copy lets upper_bound find, for each start, the next higher start, which ends that
    // chapter; chapters that share a start also share their end.
    std::vector<uint32_t> sorted = starts;
    std::sort(sorted.begin(), sorted.end());
    for (uint16_t k = 0; k < count; ++k) {
        // A chapter's text runs up to the next chapter's text, the last one to the image's end.
        const auto next = std::upper_bound(sorted.begin(), sorted.end(), starts[k]);
        const uint32_t stop = next == sorted.end() ? image.end() : *next;
        const uint16_t line_count = image.word(table + 4 * k + 2);
        if (line_count == 0) return chapter_name(k) + " has a line count of 0";
        // With a NUL in the last byte, each string_length below finds its end before stop.
        if (image.byte(stop - 1) != 0)
            return "the text of " + chapter_name(k) + " does not end with a NUL";
        uint32_t lines = 0;
        // Each NUL ends one line, and each line must pass document_line_fault.
        for (uint32_t p = starts[k]; p < stop; ++lines) {
            const uint32_t length = *image.string_length(p, stop);
            const auto line = image.bytes(p, p + length);
            const std::string fault =
                document_line_fault({reinterpret_cast<const char*>(line.data()), line.size()});
            if (!fault.empty())
                return chapter_name(k) + ", line " + std::to_string(lines + 1) + ": " + fault;
            p += length + 1;
        }
        if (lines != line_count)
            return chapter_name(k) + " counts " + std::to_string(line_count) + " lines, but its text holds " +
                   std::to_string(lines);
        // The chapter's byte count includes the NULs of its lines.
        if (stop - starts[k] > scan_limit)
            return chapter_name(k) + " has " + std::to_string(stop - starts[k]) +
                   " bytes, more than scan_limit (" + std::to_string(scan_limit) +
                   ") lets the reader search";
    }
    return {};
}

} // namespace

std::string check_book_file(std::span<const uint8_t> file) {
    if (std::string fault = machine::check_program_file(file); !fault.empty()) return fault;
    // A roll file can pass the program check and still not be a book file, so it is turned away
    // here.
    if (reader_kind(file) == ReaderKind::roll) return "this is a roll file, not a book file";
    // The image starts right after the program header.
    const Image image(file.subspan(machine::program_header_size));
    if (image.end() < book::book_settings_end)
        return "the image has " + std::to_string(image.end() - base) +
               " bytes, too few to hold the book's settings block";
    // E9 is the x86 near jump with a 16-bit displacement; that displacement must equal
    // book_settings_size, so the jump passes over exactly the settings block.
    if (image.byte(base) != 0xE9 || image.word(base + 1) != book::book_settings_size)
        return "the image does not begin with the jump over the book's settings block";
    if (std::string fault = text_fields_fault(image, {field::book_title, field::index_status, field::scroll_status,
                                                      field::short_status, field::chapter_label, field::line_label,
                                                      field::subject_label},
                                              field::quit_box);
        !fault.empty())
        return fault;

    const uint16_t count = image.get(field::chapter_count);
    // A count of 0 is turned away before any check that walks the chapters.
    if (count == 0) return "the book has no chapters (chapter_count is 0)";
    if (std::string fault = check_screen_geometry(image); !fault.empty()) return fault;
    if (std::string fault = check_start_settings(image, count); !fault.empty()) return fault;
    if (std::string fault = check_positions(image); !fault.empty()) return fault;
    const uint32_t document = image.get(field::chapter_table_offset) + base;
    const std::vector<uint8_t> texts = reader_fixed_texts();
    // The reader's fixed texts must sit between the settings block and the document, ending right
    // where the document begins.
    if (document < book::book_settings_end + texts.size() || document > image.end())
        return "chapter_table_offset " + hex(document - base) + " puts the document outside the image";
    const auto found = image.bytes(uint32_t(document - texts.size()), document);
    if (!std::equal(found.begin(), found.end(), texts.begin()))
        return "the reader's fixed texts do not end where the document begins (" + hex(document) + ")";
    // This check comes before any table entry is read, both in check_chapters and in the loop
    // below.
    if (!image.holds(document, 4 * uint32_t(count) + 2))
        return "the chapter table of " + std::to_string(count) + " entries at " + hex(document) +
               " runs past the image's end";

    const uint16_t scan_limit = image.get(field::scan_limit);
    if (std::string fault = check_titles(image, document, count, scan_limit); !fault.empty()) return fault;
    if (std::string fault = check_chapters(image, document, count, scan_limit); !fault.empty()) return fault;
    uint16_t most_lines = 0;
    // The largest line count sets how many digits the line number in the position text can need.
    for (uint16_t k = 0; k < count; ++k) most_lines = std::max(most_lines, image.word(document + 4 * k + 2));
    return check_position_text(image, count, most_lines);
}

} // namespace formats
