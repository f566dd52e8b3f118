/*
 * Turns a RunReport into a flat byte string and back, so that a child process can hand its report
 * to the player. The fields go in one fixed order: each number as four bytes in this machine's own
 * byte order, and each text as a four-byte length followed by its bytes. report_from_bytes reads
 * that same order and turns away input that is short, has bytes left over, or holds numbers out of
 * range. failed_child_message words the player's message for a child that handed over no whole
 * report, chosen from how the child ended.
 */
#include "players/run_report.h"

#include <csignal>
#include <cstring>

namespace players {
namespace {

// The value's bytes are copied as they lie in memory, so the writer and the reader must use the
// same byte order and integer size.
void put(std::string& into, uint32_t value) { into.append(reinterpret_cast<const char*>(&value), sizeof value); }

void put(std::string& into, const std::string& text) {
    // The length prefix is the text's size cut to 32 bits.
    put(into, uint32_t(text.size()));
    into += text;
}

bool take(std::string_view& from, uint32_t& value) {
    if (from.size() < sizeof value) return false;
    std::memcpy(&value, from.data(), sizeof value);
    from.remove_prefix(sizeof value);
    return true;
}

bool take(std::string_view& from, std::string& text) {
    uint32_t size = 0;
    // A stated length that runs past the remaining bytes fails. `from` is left partly consumed
    // then, and the caller throws the whole result away.
    if (!take(from, size) || from.size() < size) return false;
    text.assign(from.substr(0, size));
    from.remove_prefix(size);
    return true;
}

} // namespace

std::string to_bytes(const RunReport& report) {
    std::string bytes;
    put(bytes, report.terminal_error);
    put(bytes, report.engine_error);
    put(bytes, uint32_t(report.end));
    put(bytes, uint32_t(report.exit_code));
    put(bytes, report.fault_message);
    put(bytes, report.screen_text);
    put(bytes, report.text_page);
    // There is no count before the port errors: the array always holds four, so the reader takes
    // exactly four texts back.
    for (const std::string& error : report.port_errors) put(bytes, error);
    return bytes;
}

std::optional<RunReport> report_from_bytes(std::string_view bytes) {
    RunReport report;
    uint32_t end = 0, exit_code = 0;
    // child_errors and ended_from_outside are not in the bytes; they keep their defaults here.
    bool whole = take(bytes, report.terminal_error) && take(bytes, report.engine_error) && take(bytes, end) &&
                 take(bytes, exit_code) && take(bytes, report.fault_message) && take(bytes, report.screen_text) &&
                 take(bytes, report.text_page);
    for (std::string& error : report.port_errors) whole = whole && take(bytes, error);
    // Bytes left over also fail, as do an end above RunEnd::stopped (the highest value accepted)
    // and an exit code that does not fit a byte. For example, a whole report with one extra byte
    // appended gives nullopt.
    if (!whole || !bytes.empty() || end > uint32_t(machine::RunEnd::stopped) || exit_code > 0xFF) return std::nullopt;
    report.end = machine::RunEnd(end);
    report.exit_code = uint8_t(exit_code);
    return report;
}

std::string failed_child_message(const ChildEnd& child) {
    const std::string place = machine::describe_place(child.place);
    // A signal that is not a fault's was sent from outside. Only SIGKILL adds the hint that the
    // system ran out of memory.
    if (child.by_signal && !is_fault_signal(child.signal_number))
        return "the x86 engine's process was ended from outside by " + child.failure +
               (child.signal_number == SIGKILL ? ", perhaps by the system because memory ran out" : "");
    if (child.by_signal)
        return "the file's code failed on the x86 engine: the emulator itself failed (" + child.failure +
               ") in or right after the code from " + place;
    // With no signal, the wording follows the child's state: finished becomes "handed over an
    // incomplete report", out_of_time becomes "ran" plus the failure text, and any other end
    // becomes "ended with" plus the failure text.
    const std::string how = child.finished      ? "handed over an incomplete report"
                            : child.out_of_time ? "ran " + child.failure
                                                : "ended with " + child.failure;
    return "the run on the x86 engine failed: its child process " + how + " in or right after the file's code from " +
           place;
}

} // namespace players
