#include "tests/book/scenario.h"

#include <cctype>

#include "machine/cp437.h"
#include "tests/engine/run_outcome.h"
#include "tools/book_image.h"
#include "tools/book_source.h"

namespace book_test {

std::string chapter_source(int n, int lines) {
    std::string source = "@chapter Topic " + std::to_string(n) + "\n";
    for (int k = 1; k <= lines; ++k) source += "c" + std::to_string(n) + " line " + std::to_string(k) + "\n";
    return source;
}

std::string book_source(const std::vector<int>& line_counts, const std::string& extra) {
    std::string source = "@title Test Book\n" + std::string(settings_lines) + extra;
    for (size_t k = 0; k < line_counts.size(); ++k) source += chapter_source(int(k + 1), line_counts[k]);
    return source;
}

Bytes build_book(const std::string& source) {
    return tools::build_book_file(tools::parse_book_source(source));
}

void patch(Bytes& file, const SettingsField& field, uint16_t value) {
    const size_t at = field.offset - 0x100 + 0x40;
    file.at(at) = uint8_t(value);
    if (field.width == 2) file.at(at + 1) = uint8_t(value >> 8);
}

std::string repeat(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += (i ? " " : "") + key;
    return keys;
}

std::string keys_name(const std::string& keys) {
    if (keys.empty()) return "no_keys";
    std::string name;
    for (size_t i = 0; i < keys.size(); ++i) {
        const char c = keys[i];
        const bool joins = c == '-' && i + 1 < keys.size() && std::isalnum(uint8_t(keys[i + 1]));
        if (std::isalnum(uint8_t(c))) name += c;
        else if (c == ' ') name += '_';
        else if (joins) continue;
        else if (c == '+') name += "plus";
        else if (c == '-') name += "minus";
        else if (c == '=') name += "equals";
        else if (c == '_') name += "underscore";
        else name += "x" + std::to_string(uint8_t(c));
    }
    return name;
}

std::string BookRun::text(int row, int column, int cells) const {
    std::string bytes;
    for (int i = 0; i < cells; ++i) {
        const int cell = row * 80 + column + i;
        bytes += char(pc->char_at(cell / 80, cell % 80));
    }
    return machine::cp437_to_utf8(bytes);
}

uint8_t BookRun::attr(int row, int column) const { return pc->attr_at(row, column); }
char32_t BookRun::glyph(int row, int column) const { return machine::cp437_glyph(pc->char_at(row, column)); }

const Bytes& BookRun::printed(machine::PortId port) const { return pc->port(port).bytes(); }

int BookRun::shown_chapter() const {
    const std::string top = pc->row_bytes(0);
    const size_t at = top.rfind("Chapter ");
    if (at == std::string::npos) return 0;
    return std::atoi(top.c_str() + at + 8);
}

int BookRun::list_top() const { return std::atoi(pc->row_bytes(2).substr(3, 5).c_str()); }

int BookRun::bar_row() const {
    for (int row = 1; row <= 22; ++row)
        if (attr(row + 1, 4) == colours[4]) return row;
    return 0;
}

namespace {

BookRun run_on(players::Engine engine, const Bytes& file, const RunSetup& setup) {
    BookRun run;
    run.pc = std::make_unique<machine::Machine>(setup.options);
    run.pc->load(file, setup.tail);
    run.script = std::make_unique<machine::KeyScript>(setup.keys);
    run.pc->set_key_source(run.script.get());
    if (setup.prepare) setup.prepare(*run.pc);
    run.end = players::run_program(*run.pc, players::book_program(), engine);
    return run;
}

} // namespace

BookRun BookScenario::run_scenario(const Bytes& file, const RunSetup& setup) const {
    BookRun native = run_on(players::Engine::native, file, setup);
    const BookRun x86 = run_on(players::Engine::x86, file, setup);
    const engine_test::RunOutcome native_outcome = engine_test::outcome_of(*native.pc);
    const engine_test::RunOutcome x86_outcome = engine_test::outcome_of(*x86.pc);
    EXPECT_EQ(native_outcome, x86_outcome) << "the engines differ; native:\n"
                                           << native_outcome << "x86:\n" << x86_outcome;
    return native;
}

} // namespace book_test
