// A key source for tests: a list of keys, pauses and actions, played one step per wait of the
// program. A plain poll of the keyboard gets nothing from it, so a routine that drains the
// keyboard (as printing does after every byte) does not swallow the script; the program has to
// idle or block for the next key. When the list is done it reports that no key will come.
//
// Besides the key names of machine/key_names.h, keys() takes these steps:
//   Click      the left mouse button pressed at one wait and released at the next
//   Mouse:X,Y  the mouse pointer moved to X (0-639), Y (0-199) of the driver's grid
//              (Machine::mouse_grid_width x mouse_grid_height)
//   Wait:N     N seconds (0 to max_wait_seconds) pass on the clock with no key (a pause)
// The numbers are decimal digits, leading zeros allowed, no sign. A Mouse: or Wait: step whose
// numbers are missing, malformed or out of range is refused with what they may be.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <functional>
#include <string_view>

#include "machine/machine.h"

namespace machine {

inline constexpr unsigned max_wait_seconds = 86400; // a day

// What the steps' numbers may be, in words: "X from 0 to 639 and Y from 0 to 199" of the
// driver's grid, and "from 0 to 86400" seconds.
std::string mouse_point_range();
std::string wait_seconds_range();

// The first step of `key_names` that works the mouse (Click, Mouse:X,Y), for a program that
// reads no mouse; empty when there is none.
std::string_view first_mouse_step(std::string_view key_names);

class KeyScript : public KeySource {
public:
    KeyScript() = default;
    explicit KeyScript(std::string_view key_names) { keys(key_names); }

    KeyScript& key(uint16_t code);
    // Blank-separated names and steps; throws std::invalid_argument naming an unknown one, or a
    // step whose numbers are not what it takes.
    KeyScript& keys(std::string_view key_names);
    // No key until the machine's clock has moved on by `ticks` from the wait that reaches this
    // step (a time-out in the program runs out meanwhile).
    KeyScript& pause_ticks(uint32_t ticks);
    KeyScript& pause_seconds(uint32_t seconds);
    // Runs `action` at the wait that reaches this step (for example moving the mouse), then
    // goes on with the next step at the following wait.
    KeyScript& then(std::function<void(Machine&)> action);

    bool supply(Machine& machine, KeyWait how) override;
    size_t steps_left() const { return steps_.size(); }

private:
    void step(std::string_view name);

    struct Step {
        enum class Kind { key, pause, action } kind;
        uint16_t key = 0;
        uint32_t ticks = 0;
        std::function<void(Machine&)> action;
    };
    std::deque<Step> steps_;
    bool pausing_ = false;
    uint64_t pause_start_ = 0;
};

} // namespace machine
