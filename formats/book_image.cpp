/*
 * Builds a book file's image. The chapters are laid out as index titles and NUL-ended text lines,
 * and their load offsets are found from document_start; check_image_fits is asked first whether
 * the whole document fits. The image is then the program image from begin_program_image, padded so
 * that reader_fixed_texts ends exactly where the document starts, followed by the chapter table,
 * the titles and the texts. Last, SettingsWriter fills the settings block with offsets, counts,
 * screen positions and options; the authoring word is summed before that, over the document bytes
 * only.
 */
#include "formats/book_image.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "book/book_settings.h"
#include "book/book_texts.h"
#include "formats/program_file_writer.h"
#include "formats/reader_image.h"
#include "formats/text_cells.h"

namespace formats {
namespace {

using namespace std::string_view_literals;
namespace field = book::field;

// The shipped texts of the settings block. The bytes 0x18-0x1B are the arrows up, down, right
// and left; "#0" and "#1" switch colours.
constexpr std::string_view banner = "Chaptered book: run this file on DOS.\x1B"sv;
static_assert(banner.size() == 38);
constexpr std::string_view index_status =
    " #1\x18 \x19 PgUp PgDn Home End#0-scroll#1 Ret#0-select#1 Esc#0-quit "sv;
constexpr std::string_view scroll_status =
    " #1\x1B#0 prev. chapter next #1\x1A, \x18 \x19 PgUp PgDn Home End#0-scroll#1 RET#0-index #1Esc "sv;
constexpr std::string_view short_status =
    " #1\x1B#0 prev. chapter next #1\x1A  RET#0-index #1Esc#0-quit "sv;
// The sv literal keeps the embedded "\0", so each label's view ends with its NUL.
constexpr std::string_view chapter_label = "\xC4 Chapter \0"sv;
constexpr std::string_view subject_label = " Subject: \0"sv;

// The texts of the chapters in order, each line with its NUL, and the closing 0x1A line.
struct ChapterTexts {
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> offsets; // each chapter's offset from the texts' base
    uint16_t largest = 0;
};

// Each chapter's offset is where its first line begins. largest counts a chapter's bytes with
// their NULs, capped at 0xFFFF: lines "ab" and "c" give 5, or 7 in the last chapter, which also
// holds the two-byte closing line.
ChapterTexts lay_out_texts(const BookContents& book) {
    ChapterTexts texts;
    for (size_t k = 0; k < book.chapters.size(); ++k) {
        const size_t start = texts.bytes.size();
        texts.offsets.push_back(uint16_t(start));
        for (const std::string& line : book.chapters[k].lines) {
            append_bytes(texts.bytes, line);
            texts.bytes.push_back(0);
        }
        if (k + 1 == book.chapters.size()) append_bytes(texts.bytes, "\x1A\0"sv);
        texts.largest = std::max(texts.largest, uint16_t(std::min<size_t>(texts.bytes.size() - start, 0xFFFF)));
    }
    return texts;
}

// The first title or line whose bytes end past `limit` (load offsets); the titles start at
// `titles`, the texts at `texts`. The closing line passes it when nothing else does.
DocumentPlace first_place_past(const BookContents& book, size_t titles, size_t texts, size_t limit) {
    size_t end = titles;
    for (size_t k = 0; k < book.chapters.size(); ++k) {
        // Each title takes its bytes plus a leading blank and a NUL, as make_book_image lays them
        // out.
        end += book.chapters[k].title.size() + 2;
        // An empty line index names the chapter's title rather than one of its lines.
        if (end > limit) return {k, std::nullopt};
    }
    end = texts;
    for (size_t k = 0; k < book.chapters.size(); ++k)
        for (size_t i = 0; i < book.chapters[k].lines.size(); ++i) {
            end += book.chapters[k].lines[i].size() + 1;
            if (end > limit) return {k, i};
        }
    // When nothing passed the limit, the last chapter's last line is named, or its title when it
    // has no lines; a book with no chapters gives an empty place.
    if (book.chapters.empty()) return {};
    const size_t last = book.chapters.size() - 1;
    const size_t lines = book.chapters[last].lines.size();
    return {last, lines == 0 ? std::nullopt : std::optional<size_t>(lines - 1)};
}

} // namespace

std::vector<uint8_t> reader_fixed_texts() {
    return joined({services::printing_box, services::print_error_box, book::print_dialog_texts, book::option_names});
}

uint32_t document_start(size_t code_size) {
    const size_t end = book::book_settings_end + code_size + book::texts::block_size;
    // Rounded up to a 16-byte paragraph: an end of 0x1234 gives 0x1240.
    return uint32_t((end + 15) & ~size_t(15));
}

std::vector<uint8_t> make_book_image(const BookContents& book, std::span<const uint8_t> reader_code) {
    const uint16_t count = uint16_t(book.chapters.size());
    const ChapterTexts texts = lay_out_texts(book);
    std::vector<uint8_t> titles;
    for (const ChapterContents& chapter : book.chapters) {
        titles.push_back(' ');
        append_bytes(titles, chapter.title);
        titles.push_back(0);
    }
    // Load offsets of the document's parts.
    const size_t document = document_start(reader_code.size());
    // Four bytes for each chapter (its texts offset and its line count), then a zero word that
    // ends the table.
    const size_t table_size = 4 * size_t(count) + 2;
    const size_t titles_at = document + table_size;
    const size_t texts_at = titles_at + titles.size();
    const size_t end = texts_at + texts.bytes.size();
    // Checked before any bytes are built, so a book that is too big fails at its first title or
    // line past the limit.
    check_image_fits(end, "book", [&](size_t limit) { return first_place_past(book, titles_at, texts_at, limit); });

    std::vector<uint8_t> image = begin_program_image(book::book_settings_end, reader_code);
    // Pads with zeros so that the fixed-text block, appended next, ends exactly at document.
    image.resize(document - book::texts::block_size - machine::load_offset);
    const std::vector<uint8_t> fixed_texts = reader_fixed_texts();
    image.insert(image.end(), fixed_texts.begin(), fixed_texts.end());
    for (size_t k = 0; k < count; ++k) {
        append_word(image, texts.offsets[k]);
        // The last chapter counts one more line: the closing 0x1A line that lay_out_texts appends
        // to it.
        append_word(image, uint16_t(book.chapters[k].lines.size() + (k + 1 == count ? 1 : 0)));
    }
    append_word(image, 0);
    image.insert(image.end(), titles.begin(), titles.end());
    image.insert(image.end(), texts.bytes.begin(), texts.bytes.end());

    // Summed over the chapter table, titles and texts only, before SettingsWriter changes the
    // settings block.
    const uint16_t authoring_word = byte_sum(std::span(image).subspan(document - machine::load_offset));

    const BookOptions& o = book.options;
    const uint16_t shift = o.screen_shift;
    SettingsWriter s(image);
    s.put(field::banner, banner);
    // Offsets are stored as positions in the image, with machine::load_offset taken off.
    s.put(field::titles_offset, uint16_t(titles_at - machine::load_offset));
    s.put(field::texts_offset, uint16_t(texts_at - machine::load_offset));
    s.put(field::chapter_count, count);
    // One bound covers both the largest chapter's texts and all the titles together.
    s.put(field::scan_limit, std::max<uint16_t>(texts.largest, uint16_t(titles.size())));
    s.put(field::dialog_anchor, uint16_t(screen_cell(13, 39) + shift));
    s.put(field::print_enabled, o.print_enabled ? 1 : 0);
    s.put(field::ask_before_quit, o.ask_before_quit ? 1 : 0);
    s.put(field::chapter_table_offset, uint16_t(document - machine::load_offset));
    s.put(field::page_lines, o.page_lines);
    s.put(field::colours, o.colours);
    s.put(field::mono_colours, o.mono_colours);
    s.put(field::screen_segment, 0xB800);
    s.put(field::display_flags, uint16_t((o.hide_line_number ? book::hide_line_number : 0) |
                                         (o.hide_chapter_numbers ? book::hide_chapter_numbers : 0)));
    s.put(field::text_rows, 22);
    s.put(field::frame_middle_rows, 22);
    s.put(field::screen_cells, 2000);
    s.put(field::bar_width, 72);
    s.put(field::list_clear_width, 68);
    s.put(field::text_width, 78);
    s.put(field::authoring_word, authoring_word);
    s.put(field::index_row, 1);
    s.put(field::redraw, 5);
    s.put(field::start_in_chapter, o.open_on_index ? 0 : 1);
    s.put(field::reserved_0178, 1);
    s.put(field::line_count, 20);
    s.put(field::book_title, book.title);
    // Centred on row 0 by the title's cell count, with markup not counted, then moved by the
    // screen shift as the other positions are.
    s.put(field::title_pos,
          uint16_t(screen_cell(0, centred_column(count_cells(book.title, Markup::marked_text))) + shift));
    s.put(field::index_status, index_status);
    s.put(field::index_status_pos,
          uint16_t(screen_cell(24, centred_column(count_cells(index_status, Markup::marked_text))) + shift));
    s.put(field::scroll_status, scroll_status);
    s.put(field::scroll_status_pos,
          uint16_t(screen_cell(24, centred_column(count_cells(scroll_status, Markup::marked_text))) + shift));
    s.put(field::short_status, short_status);
    s.put(field::short_status_pos,
          uint16_t(screen_cell(24, centred_column(count_cells(short_status, Markup::marked_text))) + shift));
    s.put(field::arrow_cells, arrow_cells(shift));
    s.put(field::frame_chars, frame_chars);
    s.put(field::chapter_label, chapter_label);
    s.put(field::line_label, line_label);
    s.put(field::subject_label, subject_label);
    s.put(field::chapter_table_size, uint16_t(table_size));
    s.put(field::quit_box, quit_box('F'));
    s.put(field::print_form_feed, 1);
    s.put(field::left_margin, 1);
    s.put(field::print_tries, 3);
    s.put(field::screen_shift, shift);
    return image;
}

} // namespace formats
