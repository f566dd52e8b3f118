// The key statement and its wait: keys, mouse actions as the keys they stand for, and a time-out
// in seconds measured on the DOS clock.
#include "diskintro/intro.h"
#include "services/keyboard.h"

namespace diskintro {
namespace {

constexpr uint16_t ctrl_c = 0x2E03;
constexpr uint16_t no_deadline = 0xFFFF;
constexpr uint16_t minutes_per_day = 1440;
constexpr uint16_t hundredths_per_minute = 6000;
constexpr uint8_t character_result = 'B';

// Mouse events and the keys they stand for.
constexpr uint16_t enter = 0x1C0D, right = 0x4D00, left = 0x4B00, up = 0x4800, down = 0x5000;
constexpr uint8_t button_down = 0x80, button_up = 0x81;
constexpr uint16_t middle_x = 319, middle_y = 100, up_below_y = 80, down_from_y = 116;

// Once the clock has passed midnight its minutes count on from 1440: a deadline minute of 1440
// or more lies on the next day. The clock has passed it when it shows a minute more than half a
// day before the deadline's (no wait is that long). So a deadline in the last hundredths of the
// day, after the clock's last reading before midnight (23:59:59.94), is met at midnight.
bool deadline_reached(ClockReading now) {
    const uint16_t deadline = get(field::deadline_minute);
    uint16_t minute = now.minute;
    if (uint16_t(minute + minutes_per_day / 2) < deadline) minute = uint16_t(minute + minutes_per_day);
    return minute > deadline || (minute == deadline && now.hundredths >= get(field::deadline_hundredths));
}

} // namespace

// A value of 0 empties the keyboard buffer instead of waiting; no value waits without limit.
void exec_key_statement(uint16_t at) {
    const uint8_t kind = pc::near_read8(at);
    at = after_kind(at);
    const Argument t = eval_argument(at, uint8_t(get(field::key_timeout_seconds)), 0);
    if (!t.given) {
        set(field::key_timeout_seconds, 0);
    } else if (uint8_t(t.value) == 0) {
        uint16_t key;
        while (pc::key_peek(&key)) set_variable('G', uint8_t(pc::key_read() >> 8));
        return;
    } else {
        set(field::key_timeout_seconds, uint8_t(t.value));
    }
    const uint16_t key = wait_key_or_timeout();
    set_variable('A', kind == character_result ? services::to_upper(uint8_t(key)) : uint8_t(key >> 8));
}

// Each pass: the idle call, the keyboard, the mouse, the clock. A waiting key beats the mouse,
// and both beat the time-out.
uint16_t wait_key_or_timeout() {
    const uint8_t seconds = uint8_t(get(field::key_timeout_seconds));
    if (seconds == 0) {
        set(field::deadline_minute, no_deadline);
    } else {
        const ClockReading start = read_clock();
        uint16_t minute = start.minute;
        uint16_t hundredths = uint16_t(start.hundredths + seconds * 100);
        while (hundredths >= hundredths_per_minute) {
            hundredths = uint16_t(hundredths - hundredths_per_minute);
            ++minute;
        }
        set(field::deadline_minute, minute);
        set(field::deadline_hundredths, hundredths);
    }
    for (;;) {
        pc::dos_idle();
        uint16_t key;
        if (pc::key_peek(&key)) {
            key = pc::key_read();
            set_variable('G', uint8_t(key >> 8));
            return key == ctrl_c ? ask_terminate_job() : key;
        }
        if (get(field::pointer_state) != 0) {
            if (const uint16_t event = poll_mouse_keys()) return event;
        }
        if (deadline_reached(read_clock())) return 0;
    }
}

// A press counts when the poll before it saw the button up; a pointer pushed to a side gives
// one arrow and jumps back to the middle of that axis. X is judged before Y.
uint16_t poll_mouse_keys() {
    const pc::MouseState mouse = pc::mouse_state();
    if (mouse.buttons & 1) {
        if (get(field::pointer_state) != button_down) {
            set(field::pointer_state, button_down);
            return enter;
        }
    } else {
        set(field::pointer_state, button_up);
    }
    uint16_t event = 0, x = mouse.x, y = mouse.y;
    if (x >= get(field::pointer_right_x) || x <= get(field::pointer_left_x)) {
        event = x >= get(field::pointer_right_x) ? right : left;
        x = middle_x;
    } else if (y < up_below_y || y >= down_from_y) {
        event = y < up_below_y ? up : down;
        y = middle_y;
    }
    if (event != 0) pc::mouse_set_position(x, y);
    return event;
}

ClockReading read_clock() {
    const pc::Time now = pc::dos_get_time();
    return {uint16_t(now.hour * 60 + now.minute), uint16_t(now.second * 100 + now.hundredths)};
}

} // namespace diskintro
