// What the run of a file leaves for the player to report: how it ended, the screen, and the
// ports' destinations that failed while they took bytes. On the x86 engine the run happens in
// a child process (players/child_run.h), which hands the report over as bytes.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "machine/machine.h"
#include "players/child_run.h"

namespace players {

struct RunReport {
    std::string terminal_error; // no terminal to run in: what is wrong (nothing ran)
    std::string engine_error;   // the engine could not start, or failed itself (the emulator, in the child)
    machine::RunEnd end = machine::RunEnd::fault;
    uint8_t exit_code = 0;
    std::string fault_message;
    std::string screen_text;                // Machine::screen_text()
    std::string text_page;                  // Machine::text_page(), 4,000 bytes
    std::array<std::string, 4> port_errors; // Port::destination_error() of LPT1, LPT2, COM1, COM2

    // Filled in by the player's own process, never handed over: what the run's child wrote to
    // standard error (the emulator library's own lines), shown behind the player's message;
    // and the signal that ended the child from outside, by which the player then ends too.
    std::string child_errors;
    int ended_from_outside = 0;
};

// The report as bytes, and back; none when `bytes` are no whole report.
std::string to_bytes(const RunReport& report);
std::optional<RunReport> report_from_bytes(std::string_view bytes);

// What the player says of a child that handed over no whole report. Only a child ended by a
// fault's signal failed inside the emulator (which aborts or crashes on code it cannot
// translate); one that ended with an exit status ended in the player's own code (an exception
// whose message it wrote, a sanitizer's report). Both name where the file's code stood last. A
// child ended by any other signal was ended from outside (SIGKILL also by the system, when
// memory runs out), which is said as such.
std::string failed_child_message(const ChildEnd& child);

} // namespace players
