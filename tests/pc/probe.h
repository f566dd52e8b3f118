// A test program that touches every service of the platform interface and shows what it got
// on the screen, so that two runs of it can be compared cell by cell. Written as program code:
// it knows only pc/pc.h and is built both for the host and as a real-mode image.
#pragma once
#include <stdint.h>

namespace probe {

// The image's settings block: what the test writes there before the run.
inline constexpr uint16_t settings_size = 16;
inline constexpr uint16_t settings_start = 0x0103;
inline constexpr uint16_t message_offset = settings_start; // a '$'-terminated text for DOS
inline constexpr uint16_t scratch_offset = settings_start + 12; // 4 bytes the probe writes

// Draws the results and reads keys until Esc; the exit code is the number of keys read.
void run_probe();

} // namespace probe
