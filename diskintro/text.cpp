// The text statements: a text at a row and column of the text window, passed once through the
// text functions and then drawn straight into the text page. And the print statement, a line on
// DOS standard output.
#include "diskintro/intro.h"
#include "services/keyboard.h"

namespace diskintro {
namespace {

constexpr uint8_t blank = 0x20;
constexpr uint8_t upper_case = 0xF9;
constexpr uint8_t lower_case = 0xFA;
constexpr uint8_t trim = 0xFB;
constexpr uint8_t character = 0xF6;
constexpr uint8_t mid = 0xFC;
constexpr uint8_t shown_as_percent = 0x7E; // '~': a statement cannot hold '%' itself
constexpr uint8_t typing = 'B';
constexpr uint8_t painting = 'C';
constexpr uint16_t page_columns = 80;


uint8_t to_lower(uint8_t b) { return b >= 'A' && b <= 'Z' ? uint8_t(b | 0x20) : b; }

// An expression of a text function, read from `at` on: one without a term leaves the reading
// right there (never back before the function).
uint16_t function_argument(uint16_t& at) {
    set(field::argument_position, at);
    return eval_argument(at, 0, 0).value;
}

// Copies the bytes [from, to) to `out`, each through `fold`; gives back the place after them.
uint16_t copy_folded(uint16_t out, uint16_t from, uint16_t to, uint8_t (*fold)(uint8_t)) {
    for (; from != to; from = uint16_t(from + 1), out = uint16_t(out + 1)) pc::near_write8(out, fold(byte_at(from)));
    return out;
}

uint8_t same(uint8_t b) { return b; }

// The operand of a function with a delimiter, or of a quoted part: from `at` up to the next
// `delimiter`, or to the text's end when none follows.
uint16_t operand_end(uint16_t at, uint8_t delimiter) {
    while (byte_at(at) != delimiter && byte_at(at) != 0) at = uint16_t(at + 1);
    return at;
}
uint16_t after(uint16_t end) { return byte_at(end) == 0 ? end : uint16_t(end + 1); }

// Row and column of a text statement: B and C.
uint16_t read_row_column(uint16_t at) {
    const uint8_t row = variable('B');
    const uint8_t next = get(field::statement_letter) == 'N' ? uint8_t(row + 1) : row;
    set_variable('B', uint8_t(eval_argument(at, row, next).value));
    set_variable('C', uint8_t(eval_argument(at, variable('C'), 0xFF).value));
    return at;
}

} // namespace

void exec_text_statement(uint16_t at) {
    set(field::text_kind, byte_at(at));
    const uint16_t text = read_row_column(after_kind(at));
    apply_text_functions(text);
    draw_text(text, variable('B'));
}

// One pass, writing its result over the text from its start; the result is never longer than
// what it replaces. It acts on quoted parts and functions, each after blanks, until the first
// plain byte, from which the rest stays as it is.
void apply_text_functions(uint16_t text) {
    uint16_t out = text, at = text;
    for (;;) {
        while (byte_at(at) == blank) {
            pc::near_write8(out, blank);
            out = uint16_t(out + 1);
            at = uint16_t(at + 1);
        }
        const uint8_t code = byte_at(at);
        if (code == '"' || code == '\'') {
            const uint16_t end = operand_end(uint16_t(at + 1), code);
            out = copy_folded(out, uint16_t(at + 1), end, same);
            at = after(end);
        } else if (code == upper_case || code == lower_case || code == trim || code == mid) {
            const uint8_t delimiter = byte_at(uint16_t(at + 1));
            uint16_t from = delimiter == 0 ? uint16_t(at + 1) : uint16_t(at + 2);
            uint16_t end = operand_end(from, delimiter);
            at = after(end);
            if (code == trim) {
                // The end first: the blanks at the start are then skipped only when a byte
                // that is no blank follows them inside the operand, so that the skip never
                // passes a blank delimiter, and an operand of blanks trims to nothing.
                while (end != from && byte_at(uint16_t(end - 1)) == blank) end = uint16_t(end - 1);
                if (end != from) from = skip_blanks(from);
            } else if (code == mid) {
                // Position p counts from 1, and 0 takes the delimiter before the string too.
                const uint16_t p = function_argument(at);
                const uint16_t n = function_argument(at);
                const uint16_t length = uint16_t(end - from);
                if (p > length) {
                    end = from;
                } else {
                    from = uint16_t(from + p - 1);
                    const uint16_t available = uint16_t(length - p + 1);
                    end = uint16_t(from + (n != 0 && n < available ? n : available));
                }
            }
            out = copy_folded(out, from, end,
                              code == upper_case ? services::to_upper : code == lower_case ? to_lower : same);
        } else if (code == character) {
            at = uint16_t(at + 1);
            pc::near_write8(out, uint8_t(function_argument(at)));
            out = uint16_t(out + 1);
        } else {
            // A plain byte, or the end: the rest as it is, its NUL with it.
            uint8_t b;
            do {
                b = byte_at(at);
                pc::near_write8(out, b);
                out = uint16_t(out + 1);
                at = uint16_t(at + 1);
            } while (b != 0);
            return;
        }
    }
}

// Cut at the window's right edge, or centred in the window. Nothing is drawn past the window's
// right edge: not of a text whose column lies beyond it, nor of a centred text wider than the
// window, which keeps its length for E.
void draw_text(uint16_t text, uint8_t row) {
    const uint8_t width = uint8_t(get(field::window_width));
    if (row >= get(field::window_height)) return;
    uint8_t length = 0;
    while (length < statement_buffer_size - 1 && byte_at(uint16_t(text + length)) != 0) ++length;
    uint8_t column = variable('C');
    const bool centred = column == 0xFF;
    if (centred) {
        column = uint8_t((width - (length < width ? length : width)) / 2);
        set_variable('C', column);
    }
    const uint8_t room = column < width ? uint8_t(width - column) : 0;
    if (!centred && length > room) length = room;
    set_variable('D', row);
    const uint8_t shown = length < room ? length : room;
    const uint16_t segment = get(field::screen_segment);
    uint16_t cell = uint16_t(2 * ((row + get(field::window_top)) * page_columns + column + get(field::window_left)));
    const uint8_t kind = uint8_t(get(field::text_kind));
    const uint8_t main = variable('I'), second = variable('J');
    for (uint8_t i = 0; i < shown; ++i, cell = uint16_t(cell + 2)) {
        uint8_t ch = byte_at(uint16_t(text + i));
        if (ch == shown_as_percent) ch = '%';
        if (kind == painting) {
            if (ch == '1' || ch == '2') pc::far_write8(segment, uint16_t(cell + 1), ch == '1' ? main : second);
            continue;
        }
        pc::far_write16(segment, cell, uint16_t(main << 8 | ch));
        if (kind == typing) click_and_tick();
    }
    set_variable('E', uint8_t(column + length));
}

// The speaker cone moves once; then the next timer tick.
void click_and_tick() {
    pc::speaker_port_write(uint8_t(pc::speaker_port_read() ^ 0x02));
    const uint8_t tick = pc::far_read8(0x0040, 0x006C);
    while (pc::far_read8(0x0040, 0x006C) == tick) {
    }
}

void exec_print_statement(uint16_t at) {
    for (uint8_t b; (b = byte_at(at)) >= 3; at = uint16_t(at + 1)) pc::dos_write_char(b);
    pc::dos_write_char('\r');
    pc::dos_write_char('\n');
}

} // namespace diskintro
