// Scenarios of a reader: a reader file run on the simulated PC with a key script, and what the
// run left: the screen, the printer bytes, the cursor, the bell and how the run ended. A
// scenario runs on both engines: the reader compiled for the host (its start routine, on the
// file's settings and document), and the file's own real-mode code on the x86 engine. The two
// must leave the same outcome. The book's, the roll's and the introduction's scenarios build on
// this.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "machine/key_script.h"
#include "machine/machine.h"
#include "services/settings_field.h"
#include "tests/shared/program_file_bytes.h"

namespace reader_test {

using Bytes = std::vector<uint8_t>;

struct RunSetup {
    std::string tail;                      // the DOS command tail, such as " 3"
    machine::KeyScript keys;               // keys, and actions between them
    machine::MachineOptions options;
    std::function<void(machine::Machine&)> prepare; // before the run: ports, screen, cursor
};

// What a run left.
struct ReaderRun {
    std::unique_ptr<machine::Machine> pc;
    std::unique_ptr<machine::KeyScript> script;
    machine::RunEnd end = machine::RunEnd::running;

    // Cells of the active page: their glyphs as UTF-8, and one cell's attribute.
    std::string text(int row, int column, int cells) const;
    std::string row(int r) const { return text(r, 0, 80); }
    uint8_t attr(int row, int column) const;
    char32_t glyph(int row, int column) const;
    const Bytes& printed(machine::PortId port = machine::PortId::lpt1) const;
};

enum class Engine { native, x86 };
using ReaderEntry = void (*)();

// One run of `file` on one engine; `entry` is the reader's start routine for the native engine.
ReaderRun run_reader(Engine engine, const Bytes& file, const RunSetup& setup, ReaderEntry entry);
// The run on the native engine and again on the x86 engine; adds a test failure when the two
// leave different outcomes, and gives back the native run.
ReaderRun run_on_both_engines(const Bytes& file, const RunSetup& setup, ReaderEntry entry);

using test::patch;
// Key names repeated: repeat("Down", 3) is "Down Down Down".
std::string repeat(const std::string& key, int times);
// Key names as a test case's name: "Down Down" is "Down_Down", "Alt-C" "AltC", "KP+" "KPplus",
// "= -" "equals_minus"; no keys is "no_keys".
std::string keys_name(const std::string& keys);

// The screen, the cursor position and the cursor shape as a program finds them.
struct Before {
    std::array<uint8_t, 4000> page;
    uint16_t cursor_pos = 0x0A05, cursor_shape = 0x0C0D;
};
// Fills the screen with a pattern and sets the cursor before the run; records them in before.
std::function<void(machine::Machine&)> fill_screen(Before& before);
// The run ended through DOS with exit code 0, the screen and the cursor as they were before.
void expect_given_back(const ReaderRun& run, const Before& before);

// Presses keys when the port has taken its n-th byte.
std::function<void(machine::Machine&)> press_at_byte(size_t n, std::string keys,
                                                     machine::PortId port = machine::PortId::lpt1);

// The fixture of a reader's scenarios: ReadersRun is the reader's run (a ReaderRun with what its
// screens show), entry its start routine.
template <class ReadersRun, ReaderEntry entry> class ReaderScenario : public ::testing::Test {
protected:
    // Runs the scenario on both engines and gives back the native run.
    ReadersRun run_scenario(const Bytes& file, const RunSetup& setup) const {
        return {run_on_both_engines(file, setup, entry)};
    }
    ReadersRun run_scenario(const Bytes& file, const std::string& tail, const std::string& keys) const {
        return run_scenario(file, RunSetup{tail, machine::KeyScript(keys), {}, {}});
    }
};

// A run on a colour screen whose active page is 1, with these keys and then Esc: the reader
// uses the page at B900h and gives it back, and leaves the page at B800h untouched. Gives back
// the run with the keys alone, for the reader's own look at the page.
ReaderRun expect_page_one_used_and_given_back(const Bytes& file, const std::string& keys, ReaderEntry entry);

// The quit box in the attribute `base` over the view, waiting for the answer, after one bell:
// rows 12-14, columns 32-46, "Quit (Y/N)?" blinking.
void expect_quit_box(const ReaderRun& run, uint8_t base);

// The print dialogs blank their area black: rows top and bottom from column 27 to 52, and
// columns 27, 28, 51 and 52 of the rows between.
void expect_dialog_black_area(const ReaderRun& run, int top, int bottom);

// The deepest paths of a reader's own real-mode code, run on the x86 engine with LPT1 failing
// its first `failures` attempts: the run must end through DOS after printing something. Gives
// back how many bytes of the room between the image's end and the segment's end the stack took.
uint32_t stack_taken_on_x86(const Bytes& file, const std::string& tail, const std::string& keys, int failures);

} // namespace reader_test
