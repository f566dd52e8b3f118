// The interpreter: the statements of the compiled script in the order in which they are stored,
// each copied into the statement buffer and run by the handler that StatementTable gives for
// its letter, until a quit statement.
#include "diskintro/intro.h"

namespace diskintro {
namespace {

[[noreturn]] void quit(uint16_t) { exit_program(); }
void no_action(uint16_t) {}

using Handler = void (*)(uint16_t at);
enum HandlerIndex : uint8_t { none, screen, text, print, key, cursor, brk, stop };
// Tables keep the alignment of their elements: the compiler would pad them to 32 bytes.
[[gnu::aligned(2)]] constexpr Handler handlers[] = {no_action, exec_screen_statement, exec_text_statement, exec_print_statement,
                                exec_key_statement, exec_cursor_statement, exec_break_statement, quit};

// One entry for each letter from '0' to 'o'. The no-action letters and the letters that are
// not statements of this program run no handler.
constexpr uint8_t first_letter = '0';
struct StatementTable {
    uint8_t handler[64];
};
constexpr StatementTable make_statement_table() {
    StatementTable t{};
    t.handler['=' - first_letter] = screen;
    t.handler['N' - first_letter] = text;
    t.handler['5' - first_letter] = text;
    t.handler['@' - first_letter] = print;
    t.handler['A' - first_letter] = key;
    t.handler['>' - first_letter] = cursor;
    t.handler['W' - first_letter] = brk;
    t.handler['Q' - first_letter] = stop;
    return t;
}
[[gnu::aligned(1)]] constexpr StatementTable statement_table = make_statement_table();

Handler statement_handler(uint8_t letter) {
    const uint8_t index = uint8_t(letter - first_letter);
    return handlers[index < sizeof statement_table.handler ? statement_table.handler[index] : uint8_t(none)];
}

} // namespace

void run_script() {
    pc::near_write16(variable_offset('A'), 0);
    hide_cursor();
    set(field::statement_pointer, get(field::script_start));
    refresh_time_variables();
    for (;;) {
        set_variable('F', uint8_t(pc::video_get_cursor(uint8_t(get(field::screen_page))).pos >> 8));
        const uint16_t statement = get(field::statement_pointer);
        if (pc::near_read8(statement) == 'Q' && pc::near_read8(uint16_t(statement + 1)) == 'U') exit_program();
        const uint16_t buffer = copy_statement();
        const uint8_t letter = pc::near_read8(buffer);
        set(field::statement_letter, letter);
        set(field::argument_position, uint16_t(buffer + 1));
        statement_handler(letter)(uint16_t(buffer + 1));
        refresh_time_variables();
        uint16_t end = statement;
        while (pc::near_read8(end) != 0) end = uint16_t(end + 1);
        set(field::statement_pointer, uint16_t(end + 1));
        if (pc::stack_pointer() <= get(field::stack_limit)) {
            pc::dos_write_string(field::stack_message.offset);
            exit_program();
        }
    }
}

// A statement longer than the buffer keeps its first 255 bytes, so that the copy stays inside
// the buffer.
uint16_t copy_statement() {
    const uint16_t buffer = get(field::work_area);
    uint16_t from = get(field::statement_pointer);
    uint16_t to = buffer;
    uint8_t byte;
    do {
        byte = to - buffer == statement_buffer_size - 1 ? 0 : pc::near_read8(from);
        pc::near_write8(to, byte);
        from = uint16_t(from + 1);
        to = uint16_t(to + 1);
    } while (byte != 0);
    return buffer;
}

void refresh_time_variables() {
    const pc::Time now = pc::dos_get_time();
    set_variable('M', now.second);
    set_variable('N', now.minute);
    set_variable('O', now.hour);
}

} // namespace diskintro
