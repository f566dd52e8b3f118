/*
 * Parses script text into a queue of steps (key, pause or action) and plays the steps back one at
 * a time through supply. Click becomes two mouse actions, and Mouse: and Wait: have their numbers
 * checked. Every other name goes to key_code. The machine calls supply at each keyboard wait, and
 * pausing_ with pause_start_ carries a pause across the calls that it spans.
 */
#include "machine/key_script.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>

#include "machine/key_names.h"

namespace machine {
namespace {

bool starts_with_word(std::string_view name, std::string_view word) {
    if (name.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if ((name[i] | 0x20) != word[i]) return false;
    return true;
}

// A whole decimal number from 0 to `most`.
std::optional<unsigned> number(std::string_view text, unsigned most) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no sign or leading blank, and it must consume the whole text. An
    // overflowing value sets an error, so it is refused as well.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > most)
        return std::nullopt;
    return value;
}

// The length check keeps "Click:…" out; step refuses that form separately.
bool is_click(std::string_view name) { return name.size() == 5 && starts_with_word(name, "click"); }
bool is_mouse_move(std::string_view name) { return starts_with_word(name, "mouse:"); }

} // namespace

std::string mouse_point_range() {
    constexpr unsigned width = Machine::mouse_grid_width, height = Machine::mouse_grid_height;
    return "a point of the driver's " + std::to_string(width) + " x " + std::to_string(height) + " grid, X from 0 to " +
           std::to_string(width - 1) + " and Y from 0 to " + std::to_string(height - 1);
}

std::string wait_seconds_range() { return "from 0 to " + std::to_string(max_wait_seconds); }

std::string_view first_mouse_step(std::string_view key_names) {
    for (const std::string_view name : split_key_names(key_names))
        if (is_click(name) || is_mouse_move(name)) return name;
    return {};
}

KeyScript& KeyScript::key(uint16_t code) {
    steps_.push_back({Step::Kind::key, code, 0, {}});
    return *this;
}

KeyScript& KeyScript::keys(std::string_view key_names) {
    for (const std::string_view name : split_key_names(key_names)) step(name);
    return *this;
}

void KeyScript::step(std::string_view name) {
    // What the step's numbers may be, for a step whose numbers are not that.
    const auto bad = [&](const std::string& numbers) {
        return std::invalid_argument("key name '" + std::string(name) + "': " + numbers);
    };
    // Both actions read the latest pointer, so a Mouse: step before Click takes effect. Because
    // each action takes its own wait, the press and the release land at successive waits.
    if (is_click(name)) {
        then([](Machine& m) {
            const Machine::Pointer p = m.mouse_latest();
            m.set_mouse(p.x, p.y, uint16_t(p.buttons | 1));
        });
        then([](Machine& m) {
            const Machine::Pointer p = m.mouse_latest();
            m.set_mouse(p.x, p.y, uint16_t(p.buttons & ~1));
        });
    } else if (starts_with_word(name, "click:")) {
        throw bad("Click takes no numbers: it presses the left button where the pointer stands and releases it at "
                  "the next wait");
    } else if (is_mouse_move(name)) {
        constexpr unsigned width = Machine::mouse_grid_width, height = Machine::mouse_grid_height;
        const std::string_view place = name.substr(6);
        // Without a comma, x is parsed from the whole place, y stays empty, and the step is
        // refused. "Mouse:10,20" gives x 10 and y 20.
        const size_t comma = place.find(',');
        const auto x = number(place.substr(0, comma), width - 1);
        const auto y = comma == std::string_view::npos ? std::nullopt : number(place.substr(comma + 1), height - 1);
        if (!x || !y) throw bad("X,Y of Mouse:X,Y is " + mouse_point_range());
        // The buttons are kept, so a move between a press and a release drags.
        then([x = uint16_t(*x), y = uint16_t(*y)](Machine& m) { m.set_mouse(x, y, m.mouse_latest().buttons); });
    } else if (starts_with_word(name, "wait:")) {
        const auto seconds = number(name.substr(5), max_wait_seconds);
        if (!seconds)
            throw bad("N of Wait:N is a number of seconds " + wait_seconds_range());
        pause_seconds(*seconds);
    } else {
        key(key_code(name));
    }
}

KeyScript& KeyScript::pause_ticks(uint32_t ticks) {
    steps_.push_back({Step::Kind::pause, 0, ticks, {}});
    return *this;
}

KeyScript& KeyScript::pause_seconds(uint32_t seconds) {
    // Rounds up: 1 second is (1573040 + 86399) / 86400 = 19 ticks. 0 seconds is no pause.
    return pause_ticks(uint32_t((uint64_t(seconds) * Clock::ticks_per_day + 86399) / 86400));
}

KeyScript& KeyScript::then(std::function<void(Machine&)> action) {
    steps_.push_back({Step::Kind::action, 0, 0, std::move(action)});
    return *this;
}

bool KeyScript::supply(Machine& machine, KeyWait how) {
    // False tells the machine that no key will ever come.
    if (steps_.empty()) return false;
    if (how == KeyWait::poll) return true;
    Step& step = steps_.front();
    switch (step.kind) {
    case Step::Kind::key:
        // The key stays at the front and is tried again at the next wait.
        if (!machine.push_key(step.key)) return true; // buffer full: the program reads first
        break;
    case Step::Kind::pause:
        // The pause is timed from the first wait that reaches it. A pause of 19 ticks that starts
        // at elapsed 100 holds until elapsed reaches 119.
        if (!pausing_) {
            pausing_ = true;
            pause_start_ = machine.clock().elapsed_ticks();
        }
        if (machine.clock().elapsed_ticks() - pause_start_ < step.ticks) return true;
        pausing_ = false;
        break;
    case Step::Kind::action: {
        // The action is moved out before pop_front, which destroys the step it lives in.
        auto action = std::move(step.action);
        steps_.pop_front();
        action(machine);
        return true;
    }
    }
    steps_.pop_front();
    return true;
}

} // namespace machine
