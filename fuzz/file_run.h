// The check that a player makes of a program file of its kind and, when the check accepts the
// file, a run of it as the player runs it with --keys: on the native engine, with a virtual
// clock, a key script and ports that take bytes (LPT1, COM2; 64 KB each, then they time out) or
// fail (LPT2 time-out, COM1 I/O error).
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

} // namespace fuzz
