// Scenarios of the disk introduction: an introduction file built from a compiled script written
// in the test, run on the simulated PC with a key script, and what the run left: the screen, the
// cursor, the speaker, standard output, the vectors, the exit code and the program's state.
// Every scenario runs through run_intro, which runs it on both engines: the introduction
// compiled for the host, and the file's own real-mode code on the x86 engine. The two must
// leave the same outcome and the same state.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "machine/key_script.h"
#include "machine/machine.h"
#include "services/settings_field.h"
#include "tests/shared/reader_scenario.h"

namespace intro_test {

using Bytes = std::vector<uint8_t>;

// A compiled script: the statements one after another, each ended by its NUL.
Bytes compiled(std::initializer_list<std::string_view> statements);
// The introduction file of a compiled script.
Bytes intro_file(const Bytes& script);

struct RunSetup {
    machine::KeyScript keys;
    machine::MachineOptions options;
    std::function<void(machine::Machine&)> prepare; // before the run: keys typed ahead, the screen
    bool same_vectors = true; // false: the run ends with the program's own handlers in place
};

using reader_test::Engine;

struct IntroRun {
    std::unique_ptr<machine::Machine> pc;
    std::unique_ptr<machine::KeyScript> keys;
    machine::RunEnd end = machine::RunEnd::running;

    std::string row(int r) const { return pc->row_bytes(r); }
    uint8_t attr(int row, int column) const { return pc->attr_at(row, column); }
    // A field of the program's state and a script variable (its whole word), as the run left them.
    uint16_t field(const SettingsField& f) const;
    uint16_t variable(uint8_t v) const;
    uint8_t exit_code() const { return pc->exit_code(); }
    const std::string& output() const { return pc->standard_output(); }
    // The vector of an interrupt: segment and offset.
    uint32_t vector(uint8_t number) const;
};

IntroRun run_on(Engine engine, const Bytes& file, const RunSetup& setup);
// Runs on both engines, adds a test failure when the two runs differ or when either wrote into
// the program's code or script, and gives back the native run.
IntroRun run_intro(const Bytes& file, const RunSetup& setup);
IntroRun run_intro(std::initializer_list<std::string_view> statements, std::string_view keys = "",
                   const machine::MachineOptions& options = {});

} // namespace intro_test
