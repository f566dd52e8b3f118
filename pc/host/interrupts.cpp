// Interrupts on the native engine, taken as the CPU takes them: every call of the program's
// goes through the vector table. A vector that leads to the machine's own entry for an
// interrupt (F000h:(n x 4)) reaches the machine; one that leads to a handler of the program's
// runs that handler, with a frame of the registers in the program's memory where the real-mode
// entry keeps it, below the stack pointer that the binding keeps for native code. A handler
// that passes the interrupt on names the next address, which is followed the same way. After
// the machine has answered a call, the interrupts that it raised meanwhile are taken as well.
#include <cstdio>
#include <optional>
#include <string>

#include "pc/host/binding.h"
#include "pc/pc.h"

namespace pc::host {
namespace {

using machine::Machine;
using machine::Regs;
using Frame = InterruptFrame;

constexpr uint16_t carry_flag = 0x0001;
constexpr uint16_t zero_flag = 0x0040;

// The far address that stands for handler k: an offset at the top of the program's segment,
// where the native engine runs no code.
FarAddress handler_address_of(size_t k) {
    return {current_machine().program_segment(), uint16_t(0xFF00 + 4 * k)};
}

std::string far_text(FarAddress at) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", at.segment, at.offset);
    return text;
}

void write_frame(Machine& m, const Frame& f, const Regs& r) {
    for (uint16_t at = 0; at < Frame::size; ++at) m.write8(f.segment, uint16_t(f.offset + at), 0);
    const struct {
        Frame::Register place;
        uint16_t value;
    } saved[] = {{Frame::ax, r.ax}, {Frame::bx, r.bx}, {Frame::cx, r.cx}, {Frame::dx, r.dx},
                 {Frame::si, r.si}, {Frame::di, r.di}, {Frame::bp, r.bp}, {Frame::ds, r.ds},
                 {Frame::es, r.es},
                 {Frame::flags, uint16_t(0x0002 | (r.carry ? carry_flag : 0) | (r.zero ? zero_flag : 0))}};
    for (const auto& s : saved) m.write16(f.segment, uint16_t(f.offset + s.place), s.value);
}

Regs read_frame(const Machine& m, const Frame& f) {
    const auto get = [&](Frame::Register place) { return m.read16(f.segment, uint16_t(f.offset + place)); };
    Regs r;
    r.ax = get(Frame::ax);
    r.bx = get(Frame::bx);
    r.cx = get(Frame::cx);
    r.dx = get(Frame::dx);
    r.si = get(Frame::si);
    r.di = get(Frame::di);
    r.bp = get(Frame::bp);
    r.ds = get(Frame::ds);
    r.es = get(Frame::es);
    r.carry = get(Frame::flags) & carry_flag;
    r.zero = get(Frame::flags) & zero_flag;
    return r;
}

void take(uint8_t number, Regs& r);
void take_on_dos_stack(uint8_t number, Regs& r);

// The next interrupt that the machine raised, its callback kept by the run (a long jump out of
// its handler leaves nothing behind on the way).
struct Raised {
    uint8_t number;
    Regs regs;
    bool repeat_call, on_dos_stack;
};
bool next_raised(Machine& m, Raised& next) {
    std::optional<machine::RaisedInterrupt> raised = m.take_raised();
    if (!raised) return false;
    next = {raised->number, raised->regs, raised->repeat_call, raised->on_dos_stack};
    run_state().raised_returns.push_back(std::move(raised->returned));
    return true;
}

// A handler of an interrupt that DOS raises on its own stack.
void take_on_dos_stack(uint8_t number, Regs& r) {
    RunState& s = run_state();
    const uint16_t segment = s.stack_segment, pointer = s.stack_pointer;
    s.stack_segment = machine::dos_stack_segment;
    s.stack_pointer = machine::dos_stack_top;
    take(number, r);
    run_state().stack_segment = segment;
    run_state().stack_pointer = pointer;
}

// A call that reached the machine's own entry for `number`; a call that DOS leaves undone for
// the handler of an interrupt that it raises is made again when that handler returns.
void answer(uint8_t number, Regs& r) {
    Machine& m = current_machine();
    for (bool again = true; again && m.run_end() == machine::RunEnd::running;) {
        again = false;
        m.interrupt(number, r);
        Raised raised;
        while (m.run_end() == machine::RunEnd::running && next_raised(m, raised)) {
            if (raised.repeat_call) {
                take(raised.number, r);
                again = true;
            } else if (raised.on_dos_stack) {
                take_on_dos_stack(raised.number, raised.regs);
            } else {
                take(raised.number, raised.regs);
            }
            auto& returns = run_state().raised_returns;
            const auto returned = std::move(returns.back());
            returns.pop_back();
            if (returned && !raised.repeat_call) returned(raised.regs);
        }
    }
}

// Interrupt `number` with the registers `r`, through its vector, as the CPU raises it.
void take(uint8_t number, Regs& r) {
    Machine& m = current_machine();
    FarAddress at{m.read16(0, uint16_t(number * 4 + 2)), m.read16(0, uint16_t(number * 4))};
    for (;;) {
        if (at.segment == machine::bios_vector_segment && at.offset < 0x400 && at.offset % 4 == 0)
            return answer(uint8_t(at.offset / 4), r);
        RunState& s = run_state();
        size_t k = 0;
        while (k < s.handlers.size() && !(handler_address_of(k) == at)) ++k;
        if (k == s.handlers.size()) {
            char name[4];
            std::snprintf(name, sizeof name, "%02X", number);
            m.end_with_fault("interrupt " + std::string(name) + "h leads to " + far_text(at) +
                             ", where the native engine has no code to run");
            return;
        }
        const Frame frame{s.stack_segment ? s.stack_segment : m.program_segment(), uint16_t(s.stack_pointer - Frame::size)};
        write_frame(m, frame, r);
        s.stack_pointer = frame.offset;
        const FarAddress next = s.handlers[k](frame);
        run_state().stack_pointer = uint16_t(frame.offset + Frame::size);
        r = read_frame(m, frame);
        if (next == return_from_interrupt) return;
        at = next;
    }
}

} // namespace

void call(uint8_t number, Regs& regs) {
    take(number, regs);
    check_run();
}

} // namespace pc::host

namespace pc {

FarAddress handler_address(InterruptHandler handler) {
    auto& handlers = host::run_state().handlers;
    size_t k = 0;
    while (k < handlers.size() && handlers[k] != handler) ++k;
    if (k == handlers.size()) handlers.push_back(handler);
    return host::handler_address_of(k);
}

void enable_interrupts() {}

uint16_t stack_pointer() { return host::run_state().stack_pointer; }

void run_on_stack(uint16_t top, void (*routine)()) {
    host::run_state().stack_pointer = top;
    routine();
    host::current_machine().end_with_fault("the routine run on a new stack returned");
    host::check_run();
    __builtin_unreachable();
}

} // namespace pc
