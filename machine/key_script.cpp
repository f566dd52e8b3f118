#include "machine/key_script.h"

#include "machine/key_names.h"

namespace machine {

KeyScript& KeyScript::key(uint16_t code) {
    steps_.push_back({Step::Kind::key, code, 0, {}});
    return *this;
}

KeyScript& KeyScript::keys(std::string_view key_names) {
    for (uint16_t code : key_codes(key_names)) key(code);
    return *this;
}

KeyScript& KeyScript::pause_ticks(uint32_t ticks) {
    steps_.push_back({Step::Kind::pause, 0, ticks, {}});
    return *this;
}

KeyScript& KeyScript::pause_seconds(uint32_t seconds) {
    return pause_ticks(uint32_t((uint64_t(seconds) * Clock::ticks_per_day + 86399) / 86400));
}

KeyScript& KeyScript::then(std::function<void(Machine&)> action) {
    steps_.push_back({Step::Kind::action, 0, 0, std::move(action)});
    return *this;
}

bool KeyScript::supply(Machine& machine, KeyWait how) {
    if (steps_.empty()) return false;
    if (how == KeyWait::poll) return true;
    Step& step = steps_.front();
    switch (step.kind) {
    case Step::Kind::key:
        if (!machine.push_key(step.key)) return true; // buffer full: the program reads first
        break;
    case Step::Kind::pause:
        if (!pausing_) {
            pausing_ = true;
            pause_start_ = machine.clock().elapsed_ticks();
        }
        if (machine.clock().elapsed_ticks() - pause_start_ < step.ticks) return true;
        pausing_ = false;
        break;
    case Step::Kind::action: {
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
