// Scenarios of the roll reader: a small roll made in the test, run on both engines with a key
// script (tests/shared/reader_scenario.h), and what the run left.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "roll/reader.h"
#include "tests/shared/reader_scenario.h"
#include "tools/roll_build.h"

namespace roll_test {

using namespace reader_test;

// A colour table whose entries all differ, so that an attribute names its entry, and a
// monochrome table that differs from it everywhere.
inline constexpr uint8_t colours[10] = {0x16, 0x17, 0x26, 0x27, 0x30, 0x4F, 0x1E, 0x1F, 0x70, 0x74};
inline constexpr uint8_t mono[10] = {0x07, 0x0F, 0x70, 0x78, 0x01, 0x09, 0x71, 0x79, 0x02, 0x0A};

// A roll titled "Test Roll" with the test colours and `lines` document lines "line 1",
// "line 2", ...; the writer adds the closing 0x1A line, so line_count is lines + 1.
tools::RollDescription test_roll(int lines);
Bytes build_roll(const tools::RollDescription& roll);
inline Bytes build_roll(int lines) { return build_roll(test_roll(lines)); }

// What a run left, with what the roll's view shows.
struct RollRun : ReaderRun {
    // The number of the line counter on row 0 ("Line N"), or 0 when there is none.
    int counter() const;
    // The document line on the window's first row ("line k" gives k), or 0 for any other text.
    int first_row_line() const;
};

using RollScenario = ReaderScenario<RollRun, roll::start_roll>;

} // namespace roll_test
