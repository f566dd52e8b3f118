/*
 * Gathers and prints what the engine comparisons look at. outcome_of takes from a machine its end,
 * exit code, fault, text page, cursor, border, bell and speaker counts, the four ports' bytes, the
 * DOS output and the first 1024 bytes of memory. operator<< turns that into a readable failure
 * message.
 */
#include "tests/shared/run_outcome.h"

namespace engine_test {

RunOutcome outcome_of(const machine::Machine& m) {
    RunOutcome o{m.run_end(), m.exit_code(), m.fault_message(), m.text_page(),
                 m.cursor_pos(m.active_page()), m.cursor_shape(), m.border_colour(),
                 m.bell_count(), m.speaker_flips(), {}, m.standard_output(), {}};
    for (int i = 0; i < 4; ++i) o.port_bytes[i] = m.port(machine::PortId(i)).bytes();
    // The vector table is bytes 0 to 1023 of segment 0: four bytes for each of 256 interrupts.
    for (uint16_t at = 0; at < o.vectors.size(); ++at) o.vectors[at] = m.read8(0, at);
    return o;
}

std::string RunOutcome::row(int r) const {
    std::string text;
    // Only the even bytes of the page are characters; the odd bytes are attributes and are left
    // out.
    for (int column = 0; column < 80; ++column) text += char(text_page[(r * 80 + column) * 2]);
    return text;
}

std::ostream& operator<<(std::ostream& out, const RunOutcome& o) {
    // ends is indexed by the RunEnd's value, so it must keep the enum's order.
    static const char* const ends[] = {"running", "terminated", "keys ran out", "fault", "stopped"};
    out << ends[int(o.end)] << " exit " << int(o.exit_code) << " fault '" << o.fault
        << "' cursor " << std::hex << o.cursor_pos << "/" << o.cursor_shape << std::dec
        << " bells " << o.bells << " flips " << o.speaker_flips << " printed";
    for (const auto& bytes : o.port_bytes) out << " " << bytes.size();
    out << " output '";
    for (const char ch : o.standard_output) out << (uint8_t(ch) < 0x20 || uint8_t(ch) >= 0x7F ? '.' : ch);
    out << "' vectors" << std::hex;
    // Each vector is read little-endian, with the offset in the low word and the segment in the
    // high word, and printed as segment:offset. For 21h that is bytes 84h to 87h.
    for (const uint8_t n : {0x1B, 0x21, 0x23, 0x24})
        out << " " << int(n) << "h=" << (o.vectors[n * 4 + 2] | o.vectors[n * 4 + 3] << 8) << ":"
            << (o.vectors[n * 4] | o.vectors[n * 4 + 1] << 8);
    out << std::dec << "\n";
    for (int row = 0; row < 25; ++row) {
        std::string text = o.row(row);
        // Bytes outside printable ASCII are shown as '.' so that the message stays readable.
        for (char& ch : text)
            if (uint8_t(ch) < 0x20 || uint8_t(ch) >= 0x7F) ch = '.';
        out << text << "\n";
    }
    return out;
}

} // namespace engine_test
