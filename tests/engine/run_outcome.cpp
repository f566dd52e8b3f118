/*
 * Collects what a machine run left into a RunOutcome, so two engines' runs compare with one
 * equality, and prints an outcome as a summary line followed by the 25 text rows.
 */
#include "tests/engine/run_outcome.h"

namespace engine_test {

RunOutcome outcome_of(const machine::Machine& m) {
    RunOutcome o{m.run_end(), m.exit_code(), m.fault_message(), m.text_page(),
                 m.cursor_pos(m.active_page()), m.cursor_shape(), m.border_colour(),
                 m.bell_count(), m.speaker_flips(), {}};
    // Bytes of ports 0 to 3, taken in PortId order.
    for (int i = 0; i < 4; ++i) o.port_bytes[i] = m.port(machine::PortId(i)).bytes();
    return o;
}

std::ostream& operator<<(std::ostream& out, const RunOutcome& o) {
    // Indexed by RunEnd's numeric value, so this order must follow the enum's.
    static const char* const ends[] = {"running", "terminated", "keys ran out", "fault"};
    out << ends[int(o.end)] << " exit " << int(o.exit_code) << " fault '" << o.fault
        << "' cursor " << std::hex << o.cursor_pos << "/" << o.cursor_shape << std::dec
        << " bells " << o.bells << " flips " << o.speaker_flips << " printed";
    for (const auto& bytes : o.port_bytes) out << " " << bytes.size();
    out << "\n";
    for (int row = 0; row < 25; ++row) {
        std::string text;
        for (int column = 0; column < 80; ++column) {
            const uint8_t ch = o.text_page[(row * 80 + column) * 2];
            // Character bytes sit at even offsets; anything outside printable ASCII prints as '.'.
            text += ch >= 0x20 && ch < 0x7F ? char(ch) : '.';
        }
        out << text << "\n";
    }
    return out;
}

} // namespace engine_test
