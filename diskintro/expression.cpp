// Statement arguments: up to five terms with their operators, gathered in TermList and
// evaluated in three passes, then taken relative to a base by their leading operator. No
// reading passes the statement's NUL: a string term or a variable term that runs into it ends
// there, so the rest of the buffer is never read as part of the statement.
#include "diskintro/intro.h"
#include "services/keyboard.h"

namespace diskintro {
namespace {

constexpr uint8_t blank = 0x20;
constexpr uint8_t op_and = 0xE0, op_or = 0xE1, op_xor = 0xE2, op_mod = 0xE3;
constexpr uint8_t variable_term = 0xF8;
constexpr uint8_t length_term = 0xFE;
constexpr uint8_t value_term = 0xF5;
constexpr uint8_t code_term = 0xF4;
constexpr uint8_t position_term = 0xFD;
constexpr uint8_t string_end = 0xF7;
constexpr uint8_t max_terms = 5;  // TermList's sixth slot takes the end mark after the fifth
constexpr uint8_t length_window = 80; // a length term's closing byte is sought this far

bool is_digit(uint8_t b) { return b >= '0' && b <= '9'; }
bool is_operator(uint8_t b) { return b == '+' || b == '-' || b == '*' || b == '/' || (b >= op_and && b <= op_mod); }

// TermList slot k: its operator code and its value.
uint8_t slot_operator(uint8_t k) { return pc::near_read8(uint16_t(field::term_operators.offset + k)); }
uint16_t slot_value(uint8_t k) { return pc::near_read16(uint16_t(field::term_values.offset + 2 * k)); }
void set_slot(uint8_t k, uint8_t op, uint16_t value) {
    pc::near_write8(uint16_t(field::term_operators.offset + k), op);
    pc::near_write16(uint16_t(field::term_values.offset + 2 * k), value);
}

// The first byte at or after `at` that is the string end or the statement's NUL.
uint16_t find_string_end(uint16_t at) {
    while (byte_at(at) != string_end && byte_at(at) != 0) at = uint16_t(at + 1);
    return at;
}
// Past the closing byte; a NUL is not passed.
uint16_t past(uint16_t end) { return byte_at(end) == 0 ? end : uint16_t(end + 1); }

uint16_t decimal(uint16_t& at) {
    uint16_t value = 0;
    while (is_digit(byte_at(at))) {
        value = uint16_t(value * 10 + (byte_at(at) - '0'));
        at = uint16_t(at + 1);
    }
    return value;
}

// 1-based place of the first occurrence of the string [find, find_end) in [in, in_end),
// compared with a-z folded; 0 when it does not occur or either string is empty.
uint16_t position_of(uint16_t in, uint16_t in_end, uint16_t find, uint16_t find_end) {
    const uint16_t length = uint16_t(find_end - find);
    if (length == 0) return 0;
    for (uint16_t start = in; uint16_t(in_end - start) >= length; start = uint16_t(start + 1)) {
        uint16_t i = 0;
        while (i < length && upcase_pair(byte_at(uint16_t(start + i)), byte_at(uint16_t(find + i)))) ++i;
        if (i == length) return uint16_t(start - in + 1);
    }
    return 0;
}

// The term that begins at `at`, or false when no term begins there; `at` moves past it.
bool read_term_value(uint16_t& at, uint16_t& value) {
    const uint8_t b = byte_at(at);
    if (is_digit(b)) {
        value = decimal(at);
        return true;
    }
    const uint16_t s = uint16_t(at + 1); // the first byte after the term code
    switch (b) {
    case variable_term: {
        const uint8_t v = byte_at(s);
        value = v >= first_variable && v <= last_variable ? variable_word(v) : 0;
        at = v == 0 ? s : uint16_t(s + 1);
        return true;
    }
    case length_term: {
        uint16_t k = 0;
        while (k < length_window && byte_at(uint16_t(s + k)) != string_end && byte_at(uint16_t(s + k)) != 0) ++k;
        value = k < length_window ? k : length_window - 1;
        at = k < length_window ? past(uint16_t(s + k)) : uint16_t(s + length_window);
        return true;
    }
    case value_term: {
        uint16_t digits = s;
        value = decimal(digits);
        at = past(find_string_end(s));
        return true;
    }
    case code_term:
        value = byte_at(s) == string_end ? 0 : byte_at(s);
        at = byte_at(s) == 0 || byte_at(s) == string_end ? past(s) : past(find_string_end(uint16_t(s + 1)));
        return true;
    case position_term: {
        const uint16_t s1_end = find_string_end(s);
        const uint16_t s2 = past(s1_end);
        const uint16_t s2_end = find_string_end(s2);
        value = position_of(s, s1_end, s2, s2_end);
        at = past(s2_end);
        return true;
    }
    default: return false;
    }
}

struct Term {
    bool found; // false: the argument ends
    uint8_t op;
    uint16_t value;
};

// One operator and one term from the reading position.
Term read_term(uint16_t at) {
    at = skip_blanks(at);
    const uint8_t b = byte_at(at);
    if (b == ',' || b == 0) {
        set(field::argument_position, b == ',' ? uint16_t(at + 1) : at);
        return {false, 0, 0};
    }
    uint8_t op = 0;
    if (is_operator(b)) {
        op = b;
        at = uint16_t(at + 1);
    }
    uint16_t value = 0;
    if (!read_term_value(at, value)) return {false, 0, 0};
    set(field::argument_position, at);
    return {true, op, value};
}

uint16_t apply(uint8_t op, uint16_t a, uint16_t b) {
    switch (op) {
    case '*': return uint16_t(uint32_t(a) * b); // in int, 65535 * 65535 would overflow
    case '/': return b == 0 ? 0 : uint16_t(a / b);
    case '+': return uint16_t(a + b);
    case '-': return uint16_t(a - b);
    case op_and: return uint16_t(a & b);
    case op_or: return uint16_t(a | b);
    case op_xor: return uint16_t(a ^ b);
    default: return b == 0 ? 0 : uint16_t(a % b); // MOD
    }
}

uint8_t level(uint8_t op) {
    if (op == '*' || op == '/') return 0;
    if (op == '+' || op == '-') return 1;
    return 2;
}

// The passes: '*' and '/', then '+' and '-', then AND, OR, XOR and MOD, each from left to right.
// A slot whose operator belongs to the pass is folded into the slot before it and taken out;
// the slots before it hold no operator of the pass, so the walk goes on where it stands.
uint16_t evaluate_terms() {
    for (uint8_t pass = 0; pass < 3; ++pass) {
        for (uint8_t k = 1; slot_operator(k) != 0;) {
            if (level(slot_operator(k)) != pass) {
                ++k;
                continue;
            }
            pc::near_write16(uint16_t(field::term_values.offset + 2 * (k - 1)),
                             apply(slot_operator(k), slot_value(uint8_t(k - 1)), slot_value(k)));
            for (uint8_t j = k; slot_operator(j) != 0; ++j) set_slot(j, slot_operator(uint8_t(j + 1)), slot_value(uint8_t(j + 1)));
        }
    }
    return slot_value(0);
}

} // namespace

uint16_t skip_blanks(uint16_t at) {
    while (byte_at(at) == blank) at = uint16_t(at + 1);
    return at;
}

bool upcase_pair(uint8_t a, uint8_t b) { return services::to_upper(a) == services::to_upper(b); }

// Terms after the fifth are read but kept out of the value: TermList holds five.
Argument eval_argument(uint16_t& at, uint8_t base, uint8_t fallback) {
    uint8_t next_slot = 0;
    for (Term term = read_term(at); term.found; term = read_term(get(field::argument_position))) {
        if (next_slot == max_terms) continue;
        set_slot(next_slot, term.op, term.value);
        ++next_slot;
        set_slot(next_slot, 0, 0);
    }
    at = get(field::argument_position);
    if (next_slot == 0) return {fallback, false};
    const uint16_t value = evaluate_terms();
    switch (slot_operator(0)) {
    case 0: return {value, true};
    case '+': return {uint16_t(base + value), true};
    case '-': return {uint16_t(base - value), true};
    case '*': return {uint16_t(base * (value & 0xFF)), true};
    case '/': {
        const uint8_t divisor = uint8_t(value);
        return {divisor == 0 ? uint16_t(0) : uint16_t((base % divisor) << 8 | base / divisor), true};
    }
    default: return {fallback, false}; // AND, OR, XOR, MOD have no meaning before the first term
    }
}

} // namespace diskintro
