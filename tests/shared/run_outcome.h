// What a run leaves behind that a person or a printer would see: the two engines must leave
// the same.
#pragma once
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace engine_test {

struct RunOutcome {
    machine::RunEnd end;
    uint8_t exit_code;
    std::string fault;
    std::array<uint8_t, 4000> text_page;
    uint16_t cursor_pos;
    uint16_t cursor_shape;
    uint8_t border;
    int bells;
    int speaker_flips;
    std::array<std::vector<uint8_t>, 4> port_bytes; // LPT1, LPT2, COM1, COM2
    std::string standard_output;                   // what the program wrote through DOS
    std::array<uint8_t, 1024> vectors;              // the interrupt vector table as the run left it

    bool operator==(const RunOutcome&) const = default;
    // The 80 character bytes of a row of the text page.
    std::string row(int r) const;
};

RunOutcome outcome_of(const machine::Machine& m);

// A readable account for failure messages: the end, the cursor and the screen's rows.
std::ostream& operator<<(std::ostream& out, const RunOutcome& o);

} // namespace engine_test
