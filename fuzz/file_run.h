// The check that a player makes of a program file of its kind and, when the check accepts the
// file, a run of it as the player runs it with --keys: on the native engine, with a virtual
// clock, a key script and ports that take bytes (LPT1, COM2; 64 KB each, then they time out) or
// fail (LPT2 time-out, COM1 I/O error).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "players/player.h"

namespace fuzz {

// Empty when the check of `program`'s file kind refuses `file`, or when it accepts it and the
// run with `keys` ends (or its keys run out) without a fault; else what went wrong.
std::string check_and_run(const players::Program& program, std::span<const uint8_t> file, std::string_view keys);

} // namespace fuzz
