// Statement arguments: terms, operators, their levels, the base and the default, as one table
// read by the expression probe on both engines.
#include "diskintro/intro_state.h"
#include "formats/program_file_writer.h"
#include "tests/diskintro/expression_probe.h"
#include "tests/diskintro/scenario.h"
#include "tests/shared/read_file.h"
#include "tests/shared/run_outcome.h"

namespace intro_test {
namespace {

struct Case {
    std::string argument;
    uint8_t base, fallback;
    uint16_t value;
    bool given;
    uint8_t read; // bytes from the argument's start to where the reading stands after it
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    out << "'";
    for (const char ch : c.argument) out << (uint8_t(ch) < 0x20 || uint8_t(ch) >= 0x7F ? '.' : ch);
    return out << "' base " << int(c.base) << " default " << int(c.fallback);
}

const Case cases[] = {
    {"12 34", 0, 0, 12, true, 5},          // a term without an operator ends the value
    {"8/2*3", 0, 0, 12, true, 5},
    {"2+3*4", 0, 0, 14, true, 5},
    {"10-2-3", 0, 0, 5, true, 6},
    {"7+5\xE3" "3", 0, 0, 0, true, 5},     // MOD after the sum
    {"6\xE1" "3", 0, 0, 7, true, 3},       // OR
    {"6\xE2" "3", 0, 0, 5, true, 3},       // XOR
    {"6\xE0" "3", 0, 0, 2, true, 3},       // AND
    {"5\xE3" "0", 0, 0, 0, true, 3},       // MOD 0
    {"5/0", 0, 0, 0, true, 3},
    {"65536", 0, 0, 0, true, 5},
    {"300*300", 0, 0, 0x5F90, true, 7},
    {"65535*65535", 0, 0, 0x0001, true, 11}, // the low 16 bits of a product past 32 bits signed
    {"65535+65535", 0, 0, 0xFFFE, true, 11},
    {"3-5", 0, 0, 0xFFFE, true, 3},
    {"2*3+4*5\xE0" "7", 0, 0, 2, true, 9},
    {"*300", 3, 9, 132, true, 4},          // base x (value AND FFh)
    {"/3", 10, 9, 0x0103, true, 2},        // quotient, remainder in the high byte
    {"/0", 10, 9, 0, true, 2},
    {"-7", 5, 9, 0xFFFE, true, 2},
    {"+5*2", 10, 9, 20, true, 4},
    {"-2+3", 10, 9, 5, true, 4},
    {"\xE0" "5", 10, 9, 9, false, 2},      // AND before the first term: the default
    {",", 0, 9, 9, false, 1},
    {"", 0, 9, 9, false, 0},               // the NUL stays
    {"+ 5", 10, 9, 9, false, 0},           // no blank between an operator and its term
    {"5+,", 0, 0, 5, true, 1},             // the reading stays on the '+'
    {"5+", 0, 0, 5, true, 1},
    {" 12 ,x", 0, 0, 12, true, 5},
    {"\xFE" "HELLO\xF7" "+1", 0, 0, 6, true, 9},
    {"\xF5" "12ab\xF7", 0, 0, 12, true, 6},
    {"\xF4" "A\xF7", 0, 0, 65, true, 3},
    {"\xFD" "Hello\xF7" "LL\xF7", 0, 0, 3, true, 10},
    {"\xFD" "Hello\xF7\xF7", 0, 0, 0, true, 8},
    {"\xFD" "Hi\xF7" "hello\xF7", 0, 0, 0, true, 10},
    {"\xF8" "B", 0, 0, 8, true, 2},
    {"\xF8]", 0, 0, 640, true, 2},
    {"1+1+1+1+1+1+1", 0, 0, 5, true, 13},   // five terms count; the rest are read
    {"\xFE" + std::string(80, 'x') + "\xF7", 0, 0, 79, true, 81}, // F7h is sought among 80 bytes only
    // Nothing is read past the statement's NUL.
    {"\xF8", 0, 0, 0, true, 1},
    {"\xF8" "a", 0, 0, 0, true, 2},        // no variable: 0
    {"\xFE" "ab", 0, 0, 2, true, 3},
    {"\xF5" "12", 0, 0, 12, true, 3},
    {"\xF4", 0, 0, 0, true, 1},
    {"\xF4\xF7" "+1", 0, 0, 1, true, 4},   // an empty code term: 0
    {"\xFD" "abc\xF7" "b", 0, 0, 2, true, 6},
};

// The probe's code as the build made it, and its file with the cases written behind the image.
Bytes probe_file() {
    return formats::make_program_file(test::read_file(PROBE_IMAGE));
}

void prepare(machine::Machine& m) {
    const uint16_t segment = m.program_segment();
    m.write16(segment, diskintro::variable_offset('B'), 8);
    m.write16(segment, diskintro::variable_offset(']'), 640);
    uint16_t at = probe_cases;
    m.write16(segment, at, uint16_t(std::size(cases)));
    at = uint16_t(at + 2);
    for (const Case& c : cases) {
        m.write8(segment, at++, c.base);
        m.write8(segment, at++, c.fallback);
        for (const char ch : c.argument) m.write8(segment, at++, uint8_t(ch));
        m.write8(segment, at++, 0);
    }
}

engine_test::RunOutcome run(Engine engine) {
    const reader_test::ReaderRun run = reader_test::run_reader(engine, probe_file(), {"", {}, {}, prepare}, run_expression_probe);
    return engine_test::outcome_of(*run.pc);
}

std::string shown(const Case& c) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X %d %02X", c.value, c.given ? 1 : 0, c.read);
    return text;
}

TEST(Arguments, AreReadAsTheirTermsOperatorsBaseAndDefaultSay) {
    const engine_test::RunOutcome native = run(Engine::native);
    const engine_test::RunOutcome x86 = run(Engine::x86);
    ASSERT_EQ(native.end, machine::RunEnd::terminated) << native.fault;
    EXPECT_EQ(native, x86) << "native:\n" << native << "x86:\n" << x86;
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(native.row(int(k % 25)).substr(k / 25 * 40, 9), shown(cases[k])) << cases[k];
}

} // namespace
} // namespace intro_test
