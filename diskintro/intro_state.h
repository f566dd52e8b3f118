// The introduction program's state: fixed places at the start of its image, behind the entry
// jump and the banner, at once the values it starts with (written by the image writer) and its
// run-time state. Offsets are load offsets. Behind the state lie the program's code, a marker
// and the compiled script; behind the image the statement buffer and the stack.
#pragma once
#include <stdint.h>

#include "services/settings_field.h"

namespace diskintro {

namespace field {
inline constexpr SettingsField banner{0x0103, 39, "banner"}; // one text line ended by 1Ah
inline constexpr SettingsField saved_break_vector{0x012A, 4, "saved_break_vector"}; // offset, segment
inline constexpr SettingsField saved_dos_vector{0x012E, 4, "saved_dos_vector"};
inline constexpr SettingsField screen_segment{0x0132, 2, "screen_segment"};
inline constexpr SettingsField screen_page{0x0134, 1, "screen_page"};
inline constexpr SettingsField pointer_state{0x0135, 1, "pointer_state"};
inline constexpr SettingsField break_mode{0x0136, 1, "break_mode"};
inline constexpr SettingsField cursor_size{0x0137, 1, "cursor_size"};
inline constexpr SettingsField stack_limit{0x0138, 2, "stack_limit"};
inline constexpr SettingsField variables{0x013A, 58, "variables"}; // ScriptVariables: 29 words
inline constexpr SettingsField statement_pointer{0x0174, 2, "statement_pointer"};
inline constexpr SettingsField statement_letter{0x0176, 1, "statement_letter"};
inline constexpr SettingsField argument_position{0x0177, 2, "argument_position"};
inline constexpr SettingsField text_kind{0x0179, 1, "text_kind"};
inline constexpr SettingsField key_timeout_seconds{0x017A, 1, "key_timeout_seconds"};
inline constexpr SettingsField deadline_minute{0x017B, 2, "deadline_minute"};
inline constexpr SettingsField deadline_hundredths{0x017D, 2, "deadline_hundredths"};
inline constexpr SettingsField pointer_left_x{0x017F, 2, "pointer_left_x"};
inline constexpr SettingsField pointer_right_x{0x0181, 2, "pointer_right_x"};
// TextWindow
inline constexpr SettingsField window_left{0x0183, 1, "window_left"};
inline constexpr SettingsField window_top{0x0184, 1, "window_top"};
inline constexpr SettingsField window_width{0x0185, 1, "window_width"};
inline constexpr SettingsField window_height{0x0186, 1, "window_height"};
inline constexpr SettingsField window_offset{0x0187, 2, "window_offset"};
// TermList: six slots, their operator codes, then their values.
inline constexpr SettingsField term_operators{0x0189, 6, "term_operators"};
inline constexpr SettingsField term_values{0x018F, 12, "term_values"};
inline constexpr SettingsField script_start{0x019B, 2, "script_start"}; // the first statement
inline constexpr SettingsField work_area{0x019D, 2, "work_area"}; // statement_buffer, behind the image
// Messages for DOS function 09h, each ended by '$'.
inline constexpr SettingsField terminate_question{0x019F, 24, "terminate_question"};
inline constexpr SettingsField break_message{0x01B7, 14, "break_message"};
inline constexpr SettingsField stack_message{0x01C5, 32, "stack_message"};
} // namespace field

// Every field in block order: together they cover 0x0103 up to intro_state_end without gap or
// overlap (the check stands below).
inline constexpr SettingsField intro_state_fields[] = {
    field::banner, field::saved_break_vector, field::saved_dos_vector, field::screen_segment,
    field::screen_page, field::pointer_state, field::break_mode, field::cursor_size,
    field::stack_limit, field::variables, field::statement_pointer, field::statement_letter,
    field::argument_position, field::text_kind, field::key_timeout_seconds, field::deadline_minute,
    field::deadline_hundredths, field::pointer_left_x, field::pointer_right_x, field::window_left,
    field::window_top, field::window_width, field::window_height, field::window_offset,
    field::term_operators, field::term_values, field::script_start, field::work_area, field::terminate_question,
    field::break_message, field::stack_message,
};
// The bytes that the entry jump passes over; the build reads the size from this line.
inline constexpr uint16_t intro_state_size = 226;
inline constexpr uint16_t intro_state_end = 0x0103 + intro_state_size; // one past the last byte
static_assert(fields_cover(intro_state_fields, 0x0103, intro_state_end));

// The monochrome text page: the screen_segment that the image starts with, which start-up
// keeps in video mode 7.
inline constexpr uint16_t mono_segment = 0xB000;

// The texts of the messages, as the image holds them.
inline constexpr char terminate_question_text[] = "\r\n\aTerminate job (Y/N)?$";
inline constexpr char break_message_text[] = "Ctrl_Break \r\n$";
inline constexpr char stack_message_text[] = "STACK overflow - task abandoned$";
static_assert(sizeof terminate_question_text - 1 == 24 && sizeof break_message_text - 1 == 14 &&
              sizeof stack_message_text - 1 == 32);

// ScriptVariables: slot v - 'A' for the variable byte v, 'A' to ']'.
inline constexpr uint8_t first_variable = 'A';
inline constexpr uint8_t last_variable = ']';
inline constexpr uint8_t free_memory_kb = '\\';
inline constexpr uint8_t memory_kb = ']';
inline constexpr uint16_t variable_offset(uint8_t v) {
    return uint16_t(field::variables.offset + 2 * (v - first_variable));
}

// The memory behind the image: the statement buffer from the work area on, a gap, then the
// stack; the guard's limit is the stack's lowest byte. The interpreter's own stack sits well
// above the limit. The reserve holds the deepest path of the real-mode code: Ctrl-C typed twice
// or more during a wait in break mode B, the first read by the wait, which asks its question,
// the second seen by DOS while it writes the question, whose handler ends the program from
// inside that DOS call through the program's own DOS hook (240 bytes; the question alone takes
// 150, a Ctrl-C seen by DOS alone 212). The handler ends the program in break mode A, so each
// further Ctrl-C typed ahead is ignored inside it, one at a time, and goes no deeper.
inline constexpr uint16_t statement_buffer_size = 256;
inline constexpr uint16_t stack_gap = 0x20;
inline constexpr uint16_t stack_reserve = 272;
struct MemoryPlan {
    uint32_t stack_limit; // lowest stack byte, 16-aligned
    uint32_t stack_top;   // where the stack starts: the program keeps stack_top / 16 paragraphs
};
// The highest stack top that a build places in the program's segment.
inline constexpr uint32_t highest_stack_top = 0xFFF0;
inline constexpr MemoryPlan memory_plan(uint32_t work_area) {
    const uint32_t limit = ((work_area + statement_buffer_size) & ~uint32_t(15)) + stack_gap;
    return {limit, limit + stack_reserve};
}

} // namespace diskintro
