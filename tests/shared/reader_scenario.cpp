/*
 * Builds the reader scenarios. run_reader makes a Machine from the setup's options, loads the file
 * with its command tail, gives the machine the key script, runs the prepare hook and then one
 * engine. run_on_both_engines does that twice from the same setup and compares the two
 * RunOutcomes. The ReaderRun owns the script as well as the machine, because the machine gets only
 * a raw pointer to it and reads keys through it while it runs. fill_screen and expect_given_back
 * share a Before: the hook writes and records the screen and cursor, and the check holds the run's
 * end against that record.
 */
#include "tests/shared/reader_scenario.h"

#include <cctype>

#include "machine/cp437.h"
#include "machine/key_names.h"
#include "machine/program_file.h"
#include "machine/x86_engine.h"
#include "pc/host/native_run.h"
#include "tests/shared/run_outcome.h"
#include "tests/shared/x86_test_options.h"

namespace reader_test {

// Cells are counted as one running index, so a span past column 79 goes on into the next row:
// text(0, 78, 4) reads columns 78 and 79 of row 0, then columns 0 and 1 of row 1. The CP437 bytes
// are converted to UTF-8 at the end.
std::string ReaderRun::text(int row, int column, int cells) const {
    std::string bytes;
    for (int i = 0; i < cells; ++i) {
        const int cell = row * 80 + column + i;
        bytes += char(pc->char_at(cell / 80, cell % 80));
    }
    return machine::cp437_to_utf8(bytes);
}

uint8_t ReaderRun::attr(int row, int column) const { return pc->attr_at(row, column); }
char32_t ReaderRun::glyph(int row, int column) const { return machine::cp437_glyph(pc->char_at(row, column)); }

const Bytes& ReaderRun::printed(machine::PortId port) const { return pc->port(port).bytes(); }

// The script is built from a copy of setup.keys, so each run starts the script afresh. prepare
// runs after the load, so it acts on the machine as the program will find it.
ReaderRun run_reader(Engine engine, const Bytes& file, const RunSetup& setup, ReaderEntry entry) {
    ReaderRun run;
    run.pc = std::make_unique<machine::Machine>(setup.options);
    run.pc->load(file, setup.tail);
    run.script = std::make_unique<machine::KeyScript>(setup.keys);
    run.pc->set_key_source(run.script.get());
    if (setup.prepare) setup.prepare(*run.pc);
    // The x86 engine runs the file's own code under the tests' options, which give up after a
    // count of blocks and not after a time; the native engine calls entry.
    run.end = engine == Engine::x86 ? machine::run_x86(*run.pc, engine_test::x86_test_options()) : pc::host::run_native(*run.pc, entry);
    return run;
}

// Each run calls setup.prepare, so a hook such as fill_screen runs twice and keeps what the x86
// run recorded. The native run is given back; the x86 run is used only for the comparison.
ReaderRun run_on_both_engines(const Bytes& file, const RunSetup& setup, ReaderEntry entry) {
    ReaderRun native = run_reader(Engine::native, file, setup, entry);
    const ReaderRun x86 = run_reader(Engine::x86, file, setup, entry);
    const engine_test::RunOutcome native_outcome = engine_test::outcome_of(*native.pc);
    const engine_test::RunOutcome x86_outcome = engine_test::outcome_of(*x86.pc);
    // This is an EXPECT and not an ASSERT, so a difference is recorded and the test goes on with
    // the native run.
    EXPECT_EQ(native_outcome, x86_outcome) << "the engines differ; native:\n"
                                           << native_outcome << "x86:\n" << x86_outcome;
    return native;
}

std::string repeat(const std::string& key, int times) {
    std::string keys;
    // Only the first key has no blank before it: repeat("Down", 3) adds "Down", " Down" and "
    // Down". A times of 0 or less gives "".
    for (int i = 0; i < times; ++i) keys += (i ? " " : "") + key;
    return keys;
}

std::string keys_name(const std::string& keys) {
    if (keys.empty()) return "no_keys";
    std::string name;
    for (size_t i = 0; i < keys.size(); ++i) {
        const char c = keys[i];
        // A '-' is dropped only when a letter or digit follows it, so "Alt-C" gives "AltC", while
        // a '-' at the end or before a blank becomes "minus". Any other byte becomes "x" and its
        // decimal value, so a name holds only letters, digits and '_'.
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
    return [&before](machine::Machine& pc) {
        // The 4000 bytes are the 80×25 cells. Even offsets take the letters a to z in turn; odd
        // offsets take attributes from 1 to 7Fh, never 0 and never with the blink bit.
        for (uint16_t at = 0; at < 4000; ++at)
            pc.write8(pc.text_segment(), at, uint8_t(at % 2 ? (at / 7) % 0x7F + 1 : 'a' + at % 26));
        // INT 10h with AH=01h sets the cursor shape from CX, and AH=02h sets the position from DX
        // on the active page in BH. The page is recorded after both, so before.page holds the
        // exact screen the run starts from.
        machine::Regs regs;
        regs.ax = 0x0100;
        regs.cx = before.cursor_shape;
        pc.interrupt(0x10, regs);
        regs = {};
        regs.ax = 0x0200;
        regs.bx = uint16_t(pc.active_page() << 8);
        regs.dx = before.cursor_pos;
        pc.interrupt(0x10, regs);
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

// Each time the port reports its count of bytes taken, the callback compares it with n, and only
// at exactly n does it push the keys, so they arrive in the middle of printing. The callback holds
// the machine by reference.
std::function<void(machine::Machine&)> press_at_byte(size_t n, std::string keys, machine::PortId port) {
    return [n, keys, port](machine::Machine& pc) {
        pc.port(port).on_take = [&pc, n, keys](size_t taken) {
            if (taken == n)
                for (const uint16_t key : machine::key_codes(keys)) pc.push_key(key);
        };
    };
}

// The first run types the keys and then Esc on a filled screen with page 1 active; the reader must
// give everything back and must have used segment B900h. The second run types the keys alone, so
// it stops with the reader's screen still up.
ReaderRun expect_page_one_used_and_given_back(const Bytes& file, const std::string& keys, ReaderEntry entry) {
    Before before;
    RunSetup setup{"", machine::KeyScript(keys + " Esc"), {}, fill_screen(before)};
    setup.options.active_page = 1;
    const ReaderRun quit = run_on_both_engines(file, setup, entry);
    expect_given_back(quit, before);
    EXPECT_EQ(quit.pc->text_segment(), 0xB900);

    setup.keys = machine::KeyScript(keys);
    // Without prepare the screen starts as a new machine has it, so B800h is compared byte by byte
    // with a Machine that was made fresh.
    setup.prepare = {};
    ReaderRun run = run_on_both_engines(file, setup, entry);
    const machine::Machine untouched;
    for (uint16_t at = 0; at < 4000; ++at) EXPECT_EQ(run.pc->read8(0xB800, at), untouched.read8(0xB800, at)) << at;
    return run;
}

// Bit 7 (blink) is set on row 13 only over columns 34 to 44, the eleven cells of "Quit (Y/N)?".
// The frame and the blanks beside the text keep base. The run ends with the keys run out because
// the box waits for an answer.
void expect_quit_box(const ReaderRun& run, uint8_t base) {
    EXPECT_EQ(run.end, machine::RunEnd::keys_ran_out);
    EXPECT_EQ(run.pc->bell_count(), 1);
    EXPECT_EQ(run.text(12, 32, 15), "┌─────────────┐");
    EXPECT_EQ(run.text(13, 32, 15), "│ Quit (Y/N)? │");
    EXPECT_EQ(run.text(14, 32, 15), "└─────────────┘");
    for (int column = 32; column <= 46; ++column) {
        EXPECT_EQ(run.attr(12, column), base) << column;
        EXPECT_EQ(run.attr(13, column), column >= 34 && column <= 44 ? base | 0x80 : base) << column;
    }
}

void expect_dialog_black_area(const ReaderRun& run, int top, int bottom) {
    for (int column = 27; column <= 52; ++column) {
        EXPECT_EQ(run.attr(top, column), 0x00) << column;
        EXPECT_EQ(run.attr(bottom, column), 0x00) << column;
    }
    for (int row = top + 1; row < bottom; ++row)
        for (const int column : {27, 28, 51, 52}) EXPECT_EQ(run.attr(row, column), 0x00) << row << "," << column;
}

// Every byte from the image's end up to 64 KiB is filled with A5h before the run. Afterwards the
// lowest byte that no longer holds A5h marks how deep the stack reached from the top: if it lies
// at FF00h, the stack took 10000h - FF00h = 256 bytes.
uint32_t stack_taken_on_x86(const Bytes& file, const std::string& tail, const std::string& keys, int failures) {
    constexpr uint8_t untouched = 0xA5;
    machine::Machine pc;
    pc.load(file, tail);
    const uint16_t segment = pc.program_segment();
    const uint32_t image_end = uint32_t(machine::load_offset + file.size() - machine::program_header_size);
    for (uint32_t at = image_end; at < 0x10000; ++at) pc.write8(segment, uint16_t(at), untouched);
    // LPT1 times out on its first `failures` attempts, so the run goes through the reader's retry
    // paths before anything is printed.
    pc.port(machine::PortId::lpt1).set_fault(machine::PortFault::timeout, failures);
    machine::KeyScript script(keys);
    pc.set_key_source(&script);

    EXPECT_EQ(machine::run_x86(pc, engine_test::x86_test_options()), machine::RunEnd::terminated) << pc.fault_message();
    EXPECT_FALSE(pc.port(machine::PortId::lpt1).bytes().empty());
    uint32_t lowest = image_end;
    while (lowest < 0x10000 && pc.read8(segment, uint16_t(lowest)) == untouched) ++lowest;
    return 0x10000 - lowest;
}

} // namespace reader_test
