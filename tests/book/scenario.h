// Scenarios of the book reader: a small book built from a source in the test, run on the
// simulated PC with a key script, and what the run left: the screen, the printer bytes, the
// cursor, the bell and how the run ended. Every scenario runs through run_scenario, which runs
// it on both engines of the player: the reader compiled for the host, and the book file's own
// real-mode code on the x86 engine. The two must leave the same outcome.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "machine/key_script.h"
#include "machine/machine.h"
#include "players/programs.h"
#include "services/settings_field.h"

namespace book_test {

using Bytes = std::vector<uint8_t>;

// A colour table whose entries all differ, so that an attribute names its entry, and a
// monochrome table that differs from it everywhere.
inline constexpr uint8_t colours[10] = {0x16, 0x17, 0x26, 0x27, 0x30, 0x4F, 0x1E, 0x1F, 0x70, 0x74};
inline constexpr uint8_t mono[10] = {0x07, 0x0F, 0x70, 0x78, 0x01, 0x09, 0x71, 0x79, 0x02, 0x0A};
inline constexpr const char* settings_lines = "@colours 16 17 26 27 30 4F 1E 1F 70 74\n"
                                              "@mono_colours 07 0F 70 78 01 09 71 79 02 0A\n";

// The source of chapter n (from 1): "@chapter Topic n", then `lines` lines "c<n> line <k>".
std::string chapter_source(int n, int lines);
// A book titled "Test Book" with the test colours, `extra` settings lines and chapters of the
// given line counts (the last chapter gets the closing 0x1A line on top).
std::string book_source(const std::vector<int>& line_counts, const std::string& extra = "");
// The book file of a source; throws when the builder refuses it.
Bytes build_book(const std::string& source);
// Sets an 8-bit or 16-bit settings field in a book file.
void patch(Bytes& file, const SettingsField& field, uint16_t value);

struct RunSetup {
    std::string tail;                      // the DOS command tail, such as " 3"
    machine::KeyScript keys;               // keys, and actions between them
    machine::MachineOptions options;
    std::function<void(machine::Machine&)> prepare; // before the run: ports, screen, cursor
};

// What a run left.
struct BookRun {
    std::unique_ptr<machine::Machine> pc;
    std::unique_ptr<machine::KeyScript> script;
    machine::RunEnd end = machine::RunEnd::running;

    // Cells of the active page: their glyphs as UTF-8, and one cell's attribute.
    std::string text(int row, int column, int cells) const;
    std::string row(int r) const { return text(r, 0, 80); }
    uint8_t attr(int row, int column) const;
    char32_t glyph(int row, int column) const;
    const Bytes& printed(machine::PortId port = machine::PortId::lpt1) const;
    // The chapter the view shows, read from its position text ("Chapter N"), or 0 on the index.
    int shown_chapter() const;
    // On the index: the chapter number on list row 1, and the list row under the bar (0: none).
    int list_top() const;
    int bar_row() const;
};

class BookScenario : public ::testing::Test {
protected:
    // Runs the scenario on the native engine and again on the x86 engine, adds a test failure
    // when the two runs leave different outcomes, and gives back the native run.
    BookRun run_scenario(const Bytes& file, const RunSetup& setup) const;
    BookRun run_scenario(const Bytes& file, const std::string& tail, const std::string& keys) const {
        return run_scenario(file, RunSetup{tail, machine::KeyScript(keys), {}, {}});
    }
};

// Key names repeated: repeat("Down", 3) is "Down Down Down".
std::string repeat(const std::string& key, int times);

// Key names as a test case's name: "Down Down" is "Down_Down", "Alt-C" "AltC", "KP+" "KPplus",
// "= -" "equals_minus"; no keys is "no_keys".
std::string keys_name(const std::string& keys);

} // namespace book_test
