// Scenarios of a reader: a reader file run on the simulated PC with a key script, and what the
// run left: the screen, the printer bytes, the cursor, the bell and how the run ended. A
// scenario runs on both engines: the reader compiled for the host (its start routine, on the
// file's settings and document), and the file's own real-mode code on the x86 engine. The two
// must leave the same outcome. The book's and the roll's scenarios build on this.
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

// Sets an 8-bit or 16-bit settings field in a program file.
void patch(Bytes& file, const SettingsField& field, uint16_t value);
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

// The room between a loaded image's end and the top of its segment, marked before a run, and
// how much of it the stack took by the end of the run.
class StackMeter {
public:
    StackMeter(machine::Machine& pc, const Bytes& file);
    uint32_t used() const;

private:
    const machine::Machine& pc_;
    uint32_t image_end_;
};

} // namespace reader_test
