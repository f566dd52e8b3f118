// The check that a player makes of a program file of its kind and, when the check accepts the
// file, a run of it as the player runs it with --keys: on the native engine (or the x86
// engine), with a virtual clock, a key script and ports that take bytes (LPT1, COM2; 64 KB
// each, then they time out) or fail (LPT2 time-out, COM1 I/O error).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "machine/machine.h"
#include "players/player.h"

namespace fuzz {

// How a file target runs the files that its player's check accepts.
struct ScriptedRun {
    const players::Program& program;
    std::string_view keys;
    machine::MachineOptions options = {}; // the clock always virtual
};

// Empty when the check of the program's file kind refuses `file`, or when it accepts it and
// the run ends (or its keys run out) without a fault; else what went wrong.
std::string check_and_run(const ScriptedRun& run, std::span<const uint8_t> file);

// The same run of the file's own code on the x86 engine, in a child process as the players run
// it there (players/child_run.h). A file's code is no part of what the check looks at: the run
// may end in a fault of that code, or in a failure of the emulator library on it, which ends
// the child by a signal and which the player reports. Empty when the check refuses the file or
// the run ends in any of these ways; else what went wrong, such as a sanitizer's report in the
// child (which ends it with an exit status).
std::string check_and_run_x86(const ScriptedRun& run, std::span<const uint8_t> file);

} // namespace fuzz
