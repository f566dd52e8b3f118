// The console: a running machine shown to a person at a terminal. It draws the active text
// page, turns the person's keys into BIOS keys and the mouse into the mouse driver's pointer,
// and rings the terminal bell for the machine's bell. It is the machine's key source. While the
// terminal is smaller than the page it asks for room; Esc, q or Ctrl-C then stop the run
// (machine::RunEnd::stopped). A terminal that hangs up (while SIGHUP is ignored) leaves it
// without keys for good: the program's next wait for a key ends the run, as when a key script
// runs out (machine::RunEnd::keys_ran_out).
#pragma once
#include <array>
#include <chrono>
#include <cstdint>

#include "console/terminal.h"
#include "machine/machine.h"

namespace console {

struct ConsoleOptions {
    bool mouse = false;            // report the pointer and the left button to the machine
    bool keep_last_screen = false; // the last page stays on the terminal after the console closes
};

class Console final : public machine::KeySource {
public:
    // Takes over the terminal and becomes the machine's key source and bell. Throws
    // TerminalError when there is no usable terminal.
    Console(machine::Machine& machine, const ConsoleOptions& options = {});
    ~Console() override;

    // poll: takes the keys that have come, without waiting, and draws now and then;
    // idle: draws and waits briefly for input; blocking: draws and waits for a key.
    bool supply(machine::Machine& machine, machine::KeyWait how) override;

    // Gives the terminal back (with the last page when the options say so). Later calls do
    // nothing.
    void close();

private:
    bool draw(bool now); // false: the person stopped the run
    void draw_page();
    bool wait_for_room();
    bool take(const TermEvent& event); // true when it pushed a key

    machine::Machine& machine_;
    ConsoleOptions options_;
    Terminal terminal_;
    bool closed_ = false;
    bool stopped_ = false; // the person ended the run while the terminal was too small
    std::array<uint8_t, 4000> shown_{}; // the page as the terminal shows it
    bool shown_valid_ = false;          // false: draw every cell next time
    bool shown_mono_ = false;
    int origin_row_ = 0, origin_column_ = 0; // where the page's top-left cell stands
    std::chrono::steady_clock::time_point last_draw_{};
};

} // namespace console
