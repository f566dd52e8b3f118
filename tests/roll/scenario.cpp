/*
 * Builds the test roll and reads the roll's view back from the simulated screen: the line counter
 * from row 0 and the document line from row 2, the window's first row.
 */
#include "tests/roll/scenario.h"

#include <cstdlib>


namespace roll_test {

tools::RollDescription test_roll(int lines) {
    tools::RollDescription roll;
    roll.title = "Test Roll";
    // Both tables are copied whole, so the roll's option arrays get all 10 entries of each.
    std::copy(std::begin(colours), std::end(colours), roll.options.colours.begin());
    std::copy(std::begin(mono), std::end(mono), roll.options.mono_colours.begin());
    for (int k = 1; k <= lines; ++k) {
        roll.lines.push_back("line " + std::to_string(k));
        roll.source_lines.push_back(k);
    }
    return roll;
}

Bytes build_roll(const tools::RollDescription& roll) { return tools::build_roll_file(roll); }

int RollRun::counter() const {
    const std::string top = pc->row_bytes(0);
    const size_t at = top.rfind(" Line ");
    return at == std::string::npos ? 0 : std::atoi(top.c_str() + at + 6);
}

int RollRun::first_row_line() const {
    const std::string row = pc->row_bytes(2);
    return row.compare(1, 5, "line ") == 0 ? std::atoi(row.c_str() + 6) : 0;
}

} // namespace roll_test
