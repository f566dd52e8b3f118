/*
 * Assembles a roll program file. make_roll_file checks the title and each line, lays the lines out
 * as NUL-ended strings followed by a closing line, and checks that the whole image leaves room for
 * the stack. It then builds the image as the settings block, the reader code, the fixed print
 * block and the document, in that order. Last, it fills the settings fields and puts the program
 * header in front. roll_document_start derives the document's offset from the code size, and the
 * fixed block must end exactly there.
 */
#include "formats/roll_image.h"

#include <stdexcept>
#include <string_view>

#include "formats/program_file_writer.h"
#include "formats/reader_image.h"
#include "formats/text_cells.h"
#include "roll/roll_settings.h"
#include "roll/roll_texts.h"

namespace formats {
namespace {

namespace field = roll::field;

// The shipped texts of the settings block: a banner that nothing reads, and the status text,
// in which the bytes 0x18 and 0x19 are the arrows up and down and "#0" and "#1" switch colours.
constexpr std::string_view banner{"Scrolling roll: run this file on DOS.\x1B"};
constexpr std::string_view status_text{" #1\x18 \x19 PgUp PgDn Home End P#0rint #1Esc#0=quit "};
static_assert(banner.size() == 38 && status_text.size() == 47);

} // namespace

std::vector<uint8_t> roll_fixed_block() {
    return joined({roll::initial_print_state, roll::print_dialog_texts, roll::port_names, services::printing_box,
                   services::print_error_box});
}

uint32_t roll_document_start(size_t code_size) {
    return uint32_t(roll::roll_settings_end + code_size + roll::texts::block_size);
}

std::vector<uint8_t> make_roll_file(const RollContents& roll, std::span<const uint8_t> reader_code) {
    if (roll.title.size() > max_roll_title_bytes)
        throw std::length_error("the title has " + std::to_string(roll.title.size()) + " bytes; its field holds " +
                                std::to_string(max_roll_title_bytes));
    std::vector<uint8_t> document;
    for (size_t i = 0; i < roll.lines.size(); ++i) {
        const std::string& line = roll.lines[i];
        // A NUL would split the line in the stored document, so it is refused before
        // document_line_fault runs. The place {0, i} names the line by its index.
        std::string fault = line.find('\0') != std::string::npos ? "the line holds a NUL byte" : document_line_fault(line);
        if (!fault.empty()) throw DocumentError({0, i}, fault);
        append_bytes(document, line);
        document.push_back(0);
    }
    // The view holds 2 bytes, so the NUL is kept: the closing line is the single byte 0x1A, and
    // line_count counts it.
    append_bytes(document, std::string_view("\x1A", 2)); // the closing line and its NUL

    const size_t start = roll_document_start(reader_code.size());
    check_image_fits(start + document.size(), "roll", [&](size_t limit) -> DocumentPlace {
        size_t end = start;
        for (size_t i = 0; i < roll.lines.size(); ++i)
            if ((end += roll.lines[i].size() + 1) > limit) return {0, i};
        if (roll.lines.empty()) return {}; // the closing line alone passes it
        return {0, roll.lines.size() - 1};
    });

    std::vector<uint8_t> image = begin_program_image(roll::roll_settings_end, reader_code);
    const std::vector<uint8_t> block = roll_fixed_block();
    image.insert(image.end(), block.begin(), block.end());
    image.insert(image.end(), document.begin(), document.end());

    const ReaderOptions& o = roll.options;
    const uint16_t shift = o.screen_shift;
    SettingsWriter s(image);
    s.put(field::banner, banner);
    // Row 13, column 39 is byte 2 × (13 × 80 + 39) = 2158, before the shift is added.
    s.put(field::dialog_anchor, uint16_t(screen_cell(13, 39) + shift));
    s.put(field::ask_before_quit, o.ask_before_quit ? 1 : 0);
    s.put(field::page_lines, o.page_lines);
    s.put(field::colours, o.colours);
    s.put(field::mono_colours, o.mono_colours);
    s.put(field::screen_segment, 0xB800);
    // The status text is centred on the bottom row by the cells it takes, not by its bytes.
    s.put(field::status_pos,
          uint16_t(screen_cell(24, centred_column(count_cells(status_text, Markup::document_line))) + shift));
    s.put(field::document_start, uint16_t(start));
    s.put(field::screen_shift, shift);
    s.put(field::text_rows, roll_text_rows);
    s.put(field::frame_middle_rows, 22); // 25 rows
    s.put(field::screen_cells, 2000);
    s.put(field::text_width, 78);
    s.put(field::authoring_word, byte_sum(document));
    s.put(field::redraw, 5);
    // The count includes the closing line.
    s.put(field::line_count, uint16_t(roll.lines.size() + 1));
    s.put(field::title, roll.title);
    s.put(field::title_pos,
          uint16_t(screen_cell(0, centred_column(count_cells(roll.title, Markup::document_line))) + shift));
    s.put(field::status_text, status_text);
    s.put(field::arrow_cells, arrow_cells(shift));
    s.put(field::frame_chars, frame_chars);
    s.put(field::line_label, line_label);
    s.put(field::quit_box, quit_box('f'));
    s.put(field::display_flags, o.hide_line_number ? roll::hide_line_number : 0);
    s.put(field::print_enabled, o.print_enabled ? 1 : 0);
    return formats::make_program_file(image);
}

} // namespace formats
