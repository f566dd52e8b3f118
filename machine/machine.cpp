/*
 * Builds the simulated PC's starting state and answers the BIOS services kept here. The
 * constructor fills the vector table, the BIOS data area, video, the tick count and a program
 * prefix. interrupt() brings the tick count up to the clock, then hands each call by number to the
 * Impl handlers. Every way a run ends goes through Impl::end, which keeps only the first reason
 * and flushes the ports. The mouse driver reports one state at a time, while set_mouse's later
 * states wait in a queue that status calls advance.
 */
#include "machine/machine.h"

#include <algorithm>

#include "machine/machine_impl.h"

namespace machine {

// Mono forces mode 7 and page 0; otherwise the page is masked to 0-7, so an active_page of 9
// becomes page 1.
Machine::Impl::Impl(Machine& machine, const MachineOptions& options)
    : m(machine),
      mode(options.mono ? 7 : 3),
      page(options.mono ? 0 : uint8_t(options.active_page & 7)),
      clock(options.virtual_clock, options.clock_start),
      mouse_present(options.mouse_present) {}

// However the run ends, what the program printed is passed on.
void Machine::Impl::end(RunEnd why, uint8_t code) {
    // Only the first end counts: a later fault or stop leaves the reason and exit code as they
    // were.
    if (run_end != RunEnd::running) return;
    run_end = why;
    exit_code = code;
    flush_ports();
}

void Machine::Impl::flush_ports() {
    for (Port& port : ports) port.flush();
}

void Machine::Impl::advance_clock(uint32_t ticks) {
    clock.advance(ticks);
    // The new count goes to the BIOS data area at once, so a program reading 0040:006C sees the
    // advance.
    sync_ticks();
}

// The tick count in the BIOS data area follows the clock; passing midnight sets the flag
// that the time-of-day service reports once.
void Machine::Impl::sync_ticks() {
    const uint32_t now = clock.ticks();
    // The flag is written as 1, not counted up, so two wraps between reads still report once;
    // time-of-day service 00h clears it.
    if (now < last_tick) m.write8(bios_data_segment, bda::midnight, 1);
    last_tick = now;
    // The 32-bit count is stored low word first, as a dword in memory is read.
    m.write16(bios_data_segment, bda::timer_ticks, uint16_t(now));
    m.write16(bios_data_segment, bda::timer_ticks + 2, uint16_t(now >> 16));
}

Machine::Machine(const MachineOptions& options)
    : mem_(memory_size, 0), impl_(std::make_unique<Impl>(*this, options)) {
    // Vector n points at F000:(n x 4), where its own IRET byte sits; vector 21h, for one, points
    // at F000:0084.
    for (unsigned n = 0; n < 256; ++n) {
        write16(0, uint16_t(n * 4), uint16_t(n * 4));
        write16(0, uint16_t(n * 4 + 2), bios_vector_segment);
        write8(bios_vector_segment, uint16_t(n * 4), 0xCF); // IRET
    }
    // Six words from com_ports run on into lpt_ports (offset 08h): COM1, COM2, two empty COM
    // slots, then LPT1 and LPT2.
    const uint16_t ports[] = {0x3F8, 0x2F8, 0, 0, 0x378, 0x278};
    for (unsigned i = 0; i < 6; ++i) write16(bios_data_segment, uint16_t(bda::com_ports + 2 * i), ports[i]);
    // Two printers, two serial ports, a floppy drive and the display adapter in use.
    write16(bios_data_segment, bda::equipment, options.mono ? 0x8431 : 0x8421);
    // Paragraphs to kilobytes: A000h / 64 = 280h.
    write16(bios_data_segment, bda::memory_kb, memory_top_segment / 64); // 640 KB
    // Head equal to tail means the key buffer is empty.
    write16(bios_data_segment, bda::key_head, bda::key_buffer);
    write16(bios_data_segment, bda::key_tail, bda::key_buffer);
    write16(bios_data_segment, bda::key_buffer_start, bda::key_buffer);
    write16(bios_data_segment, bda::key_buffer_stop, bda::key_buffer_end);
    impl_->init_video();
    impl_->sync_ticks();
    // psp_segment_ already holds fixed_program_segment here, since its member initializer runs
    // before this body.
    build_prefix(*this, psp_segment_, {});
    impl_->grant_program_block();
}

Machine::~Machine() = default;

uint32_t Machine::timer_ticks() {
    // sync_ticks sets last_tick to the clock's count, so the value returned is current.
    impl_->sync_ticks();
    return impl_->last_tick;
}

uint32_t Machine::poll_timer() {
    impl_->clock.advance_fraction(1);
    return timer_ticks();
}

bool Machine::interrupt(uint8_t number, Regs& r) {
    Impl& s = *impl_;
    // Once the run has ended no service runs, and false tells the engine to stop.
    if (s.run_end != RunEnd::running) return false;
    try {
        // Syncing first means any service that reads the tick count or the midnight flag sees the
        // current clock.
        s.sync_ticks();
        switch (number) {
        case 0x10: s.video(r); break;
        case 0x12: r.ax = read16(bios_data_segment, bda::memory_kb); break;
        case 0x14: s.serial(r); break;
        case 0x16: s.keyboard(r); break;
        case 0x17: s.printer(r); break;
        case 0x1A: s.time_of_day(r); break;
        case 0x20: s.terminate(0); break;
        case 0x21: s.dos(r); break;
        case 0x23: s.terminate(0); break; // DOS's own Ctrl-C handler ends the program
        case 0x28: s.idle(); break;
        case 0x33: s.mouse(r); break;
        default: break; // nothing answers: the IRET in the BIOS segment
        }
    } catch (const std::exception& e) {
        // The number prints in decimal: a failing DOS call reads "interrupt 33 failed: ...".
        end_with_fault("interrupt " + std::to_string(number) + " failed: " + e.what());
    } catch (...) {
        end_with_fault("interrupt " + std::to_string(number) + " failed");
    }
    // A handler may have ended the run (terminate, keys running out), so this is checked after the
    // call.
    return s.run_end == RunEnd::running;
}

void Machine::raise(RaisedInterrupt interrupt) { impl_->raised.push_back(std::move(interrupt)); }

std::optional<RaisedInterrupt> Machine::take_raised() {
    if (impl_->raised.empty()) return std::nullopt;
    // Raised interrupts come back in the order they were raised.
    RaisedInterrupt next = std::move(impl_->raised.front());
    impl_->raised.pop_front();
    return next;
}

uint8_t Machine::port_in(uint16_t port) { return port == 0x61 ? impl_->speaker : 0xFF; }

void Machine::port_out(uint16_t port, uint8_t value) {
    if (port != 0x61) return;
    // Only changes of bit 1 count: writing 03h after 01h is one flip, then 01h another, then 01h
    // again none.
    if ((impl_->speaker ^ value) & 0x02) ++impl_->speaker_flips;
    impl_->speaker = value;
}

// ---- Printer (17h) and serial (14h): DX names the port ----------------------------------------
void Machine::Impl::printer(Regs& r) {
    // DX 0 and 1 are LPT1 and LPT2, the first two entries of ports.
    if (r.dx > 1) { // no such printer: nothing answers it
        r.set_ah(parallel_timeout);
        return;
    }
    Port& p = ports[r.dx];
    switch (r.ah()) {
    case 0x00: r.set_ah(p.send(r.al(), false)); break;
    case 0x01:
    // Initialise (01h) and status (02h) both report status without an attempt, so they never count
    // toward a scripted fault.
    case 0x02: r.set_ah(p.status(false)); break;
    default: break;
    }
}

void Machine::Impl::serial(Regs& r) {
    if (r.dx > 1) {
        r.set_ah(serial_timeout);
        return;
    }
    // Serial DX 0 and 1 map to entries 2 and 3, the PortId values of com1 and com2.
    Port& p = ports[2 + r.dx];
    switch (r.ah()) {
    case 0x01: r.set_ah(p.send(r.al(), true)); break;
    case 0x02: r.set_ah(serial_timeout); break; // nothing ever arrives
    case 0x00:
    case 0x03:
        r.set_ah(p.status(true));
        r.set_al(0xB0); // carrier, data set ready, clear to send
        break;
    default: break;
    }
}

// ---- Time of day (1Ah) -----------------------------------------------------------------------
void Machine::Impl::time_of_day(Regs& r) {
    switch (r.ah()) {
    case 0x00: {
        // Ticks 00012345h, for one, give CX = 0001h and DX = 2345h; the flag is then cleared, so a
        // midnight is reported once.
        const uint32_t ticks = m.timer_ticks();
        r.cx = uint16_t(ticks >> 16);
        r.dx = uint16_t(ticks);
        r.set_al(m.read8(bios_data_segment, bda::midnight));
        m.write8(bios_data_segment, bda::midnight, 0);
        break;
    }
    case 0x01: break; // the clock cannot be set
    // Unknown functions return carry set.
    default: r.carry = true; break; // no real-time clock
    }
}

// ---- Mouse driver (33h) ------------------------------------------------------------------------
void Machine::Impl::mouse(Regs& r) {
    if (!mouse_present) return; // no driver: the call comes back as it went, AX 0 for a reset
    switch (r.ax) {
    case 0x0000:
        // A reset reports a driver with two buttons and centres the pointer on the 640 x 200 grid;
        // the buttons and the waiting queue are left as they were.
        r.ax = 0xFFFF;
        r.bx = 2;
        mouse_x = 320;
        mouse_y = 100;
        break;
    case 0x0003:
        r.bx = mouse_buttons;
        r.cx = mouse_x;
        r.dx = mouse_y;
        // The program has now seen the buttons, so set_mouse may change them directly.
        mouse_buttons_read = true;
        if (!mouse_later.empty()) { // the next change, for the next status call
            const Machine::Pointer next = mouse_later.front();
            mouse_later.pop_front();
            mouse_x = next.x;
            mouse_y = next.y;
            mouse_buttons = next.buttons;
            mouse_buttons_read = false;
        }
        break;
    case 0x0004:
        // Positions beyond the grid are clamped: 700 becomes 639.
        mouse_x = std::min<uint16_t>(r.cx, Machine::mouse_grid_width - 1);
        mouse_y = std::min<uint16_t>(r.dx, Machine::mouse_grid_height - 1);
        break;
    default: break;
    }
}

// ---- Accessors ---------------------------------------------------------------------------------
void Machine::set_key_source(KeySource* source) { impl_->key_source = source; }
Port& Machine::port(PortId id) { return impl_->ports[size_t(id)]; }
const Port& Machine::port(PortId id) const { return impl_->ports[size_t(id)]; }

void Machine::set_mouse(uint16_t x, uint16_t y, uint16_t buttons) {
    Impl& s = *impl_;
    auto& later = s.mouse_later;
    // Example: buttons 0 already read, a press arrives and is applied at once, clearing the read
    // flag; a release before the next status call finds the buttons unread and so waits in line.
    if (later.empty() && (buttons == s.mouse_buttons || s.mouse_buttons_read)) {
        if (buttons != s.mouse_buttons) s.mouse_buttons_read = false;
        s.mouse_x = x;
        s.mouse_y = y;
        s.mouse_buttons = buttons;
    } else if (!later.empty() && later.back().buttons == buttons) {
        // The same buttons as the last waiting state only move it, so pointer motion never fills
        // the line.
        later.back() = {x, y, buttons}; // a move while the same buttons wait
    } else {
        // A program that never asks (no driver, or no use for the mouse) keeps the line short.
        constexpr size_t most_waiting = 64;
        // At 64 waiting states the oldest is dropped.
        if (later.size() == most_waiting) later.pop_front();
        later.push_back({x, y, buttons});
    }
}

Machine::Pointer Machine::mouse() const { return {impl_->mouse_x, impl_->mouse_y, impl_->mouse_buttons}; }

Machine::Pointer Machine::mouse_latest() const {
    return impl_->mouse_later.empty() ? mouse() : impl_->mouse_later.back();
}

uint8_t Machine::speaker_port() const { return impl_->speaker; }
int Machine::speaker_flips() const { return impl_->speaker_flips; }
Clock& Machine::clock() { return impl_->clock; }
uint16_t Machine::current_process() const { return impl_->current_process; }
bool Machine::break_check() const { return impl_->break_check; }
const std::string& Machine::standard_output() const { return impl_->standard_output; }
int Machine::bell_count() const { return impl_->bell_count; }
RunEnd Machine::run_end() const { return impl_->run_end; }
uint8_t Machine::exit_code() const { return impl_->exit_code; }
const std::string& Machine::fault_message() const { return impl_->fault_message; }

void Machine::end_with_fault(const std::string& message) {
    if (impl_->run_end != RunEnd::running) return;
    // The check before end keeps fault_message tied to the run's first end; end flushes the ports
    // before the message is stored.
    impl_->end(RunEnd::fault);
    impl_->fault_message = message;
}

void Machine::stop() { impl_->end(RunEnd::stopped); }

std::string describe_end(const Machine& machine) {
    switch (machine.run_end()) {
    case RunEnd::running: return "still running";
    case RunEnd::terminated: return "terminated with exit code " + std::to_string(machine.exit_code());
    case RunEnd::keys_ran_out: return "ran out of keys";
    case RunEnd::fault: return "fault: " + machine.fault_message();
    case RunEnd::stopped: return "stopped at the terminal";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

} // namespace machine
