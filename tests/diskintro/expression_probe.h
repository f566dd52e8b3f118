// A program of our own that puts the introduction's argument reading to work: every case of a
// table that the test writes into its segment is read with eval_argument, and the value,
// whether the argument was given and how far the reading went are shown on the screen. It knows
// only pc/pc.h and the introduction's program code, and is built both for the host and as a
// real-mode image whose state block lies where the introduction's does.
#pragma once
#include <stdint.h>

namespace intro_test {

// The table: a count word, then each case: its base, its default, the argument's bytes and a
// NUL.
inline constexpr uint16_t probe_cases = 0x8000;

// Case k is shown on row k % 25 from column 40 x (k / 25): the value as four hexadecimal
// digits, a blank, 1 when given (else 0), a blank, the bytes read as two hexadecimal digits.
// Ends with exit code 0.
void run_expression_probe();

} // namespace intro_test
