/*
 * Runs a program file on the simulated machine under one engine or both, and gives tests the
 * helpers they share: screen reads, settings patches, key names, a prefilled screen and cursor,
 * keys pressed on port progress, and a stack meter. run_reader follows a fixed order: load the
 * file with its tail, attach the key script, call prepare, then run the engine. Because of that
 * order, prepare sees the loaded program and can push keys or hook ports. run_on_both_engines
 * compares only the two RunOutcomes and keeps the native run.
 */
#include "tests/engine/reader_scenario.h"

#include <cctype>

#include "machine/cp437.h"
#include "machine/key_names.h"
#include "machine/program_file.h"
#include "machine/x86_engine.h"
#include "pc/host/native_run.h"
#include "tests/engine/run_outcome.h"

namespace reader_test {

std::string ReaderRun::text(int row, int column, int cells) const {
    std::string bytes;
    for (int i = 0; i < cells; ++i) {
        // Cells run on across rows: column 78 with 4 cells reads columns 78 and 79 of this row,
        // then 0 and 1 of the next.
        const int cell = row * 80 + column + i;
        bytes += char(pc->char_at(cell / 80, cell % 80));
    }
    // The bytes are gathered as CP437 and converted to UTF-8 as one string.
    return machine::cp437_to_utf8(bytes);
}

uint8_t ReaderRun::attr(int row, int column) const { return pc->attr_at(row, column); }
char32_t ReaderRun::glyph(int row, int column) const { return machine::cp437_glyph(pc->char_at(row, column)); }

const Bytes& ReaderRun::printed(machine::PortId port) const { return pc->port(port).bytes(); }

ReaderRun run_reader(Engine engine, const Bytes& file, const RunSetup& setup, ReaderEntry entry) {
    ReaderRun run;
    run.pc = std::make_unique<machine::Machine>(setup.options);
    run.pc->load(file, setup.tail);
    // The run owns the script, so the pointer handed to set_key_source lives as long as the
    // machine.
    run.script = std::make_unique<machine::KeyScript>(setup.keys);
    run.pc->set_key_source(run.script.get());
    // prepare comes after loading and after the key source is attached, so keys it pushes are
    // waiting when the program starts.
    if (setup.prepare) setup.prepare(*run.pc);
    run.end = engine == Engine::x86 ? machine::run_x86(*run.pc) : pc::host::run_native(*run.pc, entry);
    return run;
}

ReaderRun run_on_both_engines(const Bytes& file, const RunSetup& setup, ReaderEntry entry) {
    ReaderRun native = run_reader(Engine::native, file, setup, entry);
    const ReaderRun x86 = run_reader(Engine::x86, file, setup, entry);
    const engine_test::RunOutcome native_outcome = engine_test::outcome_of(*native.pc);
    const engine_test::RunOutcome x86_outcome = engine_test::outcome_of(*x86.pc);
    EXPECT_EQ(native_outcome, x86_outcome) << "the engines differ; native:\n"
                                           << native_outcome << "x86:\n" << x86_outcome;
    return native;
}

void patch(Bytes& file, const SettingsField& field, uint16_t value) {
    // Same image-to-file offset move as elsewhere; at() throws std::out_of_range when the field
    // lies past the file's end.
    const size_t at = field.offset - 0x100 + 0x40;
    file.at(at) = uint8_t(value);
    // Little-endian: the low byte goes first, and the high byte only for a 2-byte field.
    if (field.width == 2) file.at(at + 1) = uint8_t(value >> 8);
}

std::string repeat(const std::string& key, int times) {
    std::string keys;
    // A times of 0 or less gives an empty string.
    for (int i = 0; i < times; ++i) keys += (i ? " " : "") + key;
    return keys;
}

std::string keys_name(const std::string& keys) {
    if (keys.empty()) return "no_keys";
    std::string name;
    for (size_t i = 0; i < keys.size(); ++i) {
        const char c = keys[i];
        // A '-' before a letter or digit is a joiner and is dropped ("Alt-C" becomes "AltC"); a
        // '-' at the end or before a blank becomes "minus".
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

std::function<void(machine::Machine&)> fill_screen(Before& before) {
    // The lambda holds a reference to before, which must outlive the run.
    return [&before](machine::Machine& pc) {
        for (uint16_t at = 0; at < 4000; ++at)
            pc.write8(pc.text_segment(), at, uint8_t(at % 2 ? (at / 7) % 0x7F + 1 : 'a' + at % 26));
        machine::Regs regs;
        regs.ax = 0x0100;
        regs.cx = before.cursor_shape;
        // BIOS INT 10h, AH=01 sets the cursor shape from CX; AH=02 below sets the position from DX
        // on page BH.
        pc.interrupt(0x10, regs);
        regs = {};
        regs.ax = 0x0200;
        regs.bx = uint16_t(pc.active_page() << 8);
        regs.dx = before.cursor_pos;
        pc.interrupt(0x10, regs);
        // The page is recorded after the writes and the cursor calls, so it is the screen the
        // program finds.
        before.page = pc.text_page();
    };
}

void expect_given_back(const ReaderRun& run, const Before& before) {
    EXPECT_EQ(run.end, machine::RunEnd::terminated);
    EXPECT_EQ(run.pc->exit_code(), 0);
    EXPECT_TRUE(run.pc->text_page() == before.page);
    EXPECT_EQ(run.pc->cursor_pos(run.pc->active_page()), before.cursor_pos);
    EXPECT_EQ(run.pc->cursor_shape(), before.cursor_shape);
}

std::function<void(machine::Machine&)> press_at_byte(size_t n, std::string keys, machine::PortId port) {
    return [n, keys, port](machine::Machine& pc) {
        // Keys go in only when the count taken equals n exactly.
        pc.port(port).on_take = [&pc, n, keys](size_t taken) {
            if (taken == n)
                for (const uint16_t key : machine::key_codes(keys)) pc.push_key(key);
        };
    };
}

namespace {
// Marker for the free room: used() counts a byte as taken once it no longer holds this value.
constexpr uint8_t untouched = 0xA5;
}

StackMeter::StackMeter(machine::Machine& pc, const Bytes& file)
    : pc_(pc), image_end_(uint32_t(machine::load_offset + file.size() - machine::program_header_size)) {
    // Fills from the image's end up to offset 0xFFFF; the meter must be built before the run to
    // mean anything.
    for (uint32_t at = image_end_; at < 0x10000; ++at) pc.write8(pc.program_segment(), uint16_t(at), untouched);
}

uint32_t StackMeter::used() const {
    uint32_t lowest = image_end_;
    while (lowest < 0x10000 && pc_.read8(pc_.program_segment(), uint16_t(lowest)) == untouched) ++lowest;
    return 0x10000 - lowest;
}

} // namespace reader_test
