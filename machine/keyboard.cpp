// BIOS keyboard (interrupt 16h), the DOS idle interrupt (28h) and the key buffer. The buffer is
// the BIOS's own ring of 16 words in the BIOS data area, head and tail included; one slot stays
// free, so it holds 15 keys.
#include "machine/machine_impl.h"

namespace machine {
namespace {

constexpr uint16_t ring_next(uint16_t at) {
    return at + 2 == bda::key_buffer_end ? bda::key_buffer : uint16_t(at + 2);
}

bool in_ring(uint16_t at) {
    return at >= bda::key_buffer && at < bda::key_buffer_end && (at - bda::key_buffer) % 2 == 0;
}

} // namespace

// A program may have written over the head or the tail; the buffer then counts as empty.
bool Machine::Impl::key_buffer_empty() {
    const uint16_t head = m.read16(bios_data_segment, bda::key_head);
    const uint16_t tail = m.read16(bios_data_segment, bda::key_tail);
    if (in_ring(head) && in_ring(tail)) return head == tail;
    m.write16(bios_data_segment, bda::key_head, bda::key_buffer);
    m.write16(bios_data_segment, bda::key_tail, bda::key_buffer);
    return true;
}

uint16_t Machine::Impl::pop_key() {
    const uint16_t head = m.read16(bios_data_segment, bda::key_head);
    const uint16_t key = m.read16(bios_data_segment, head);
    m.write16(bios_data_segment, bda::key_head, ring_next(head));
    return key;
}

// Asks the key source for keys; false when it has none and never will. Before the program
// waits (not before a poll, which a printout makes after every byte), what it printed is passed
// on: a wait may be long, and a printout ends with the wait for the next key.
bool Machine::Impl::ask_source(KeyWait how) {
    if (how != KeyWait::poll) flush_ports();
    return key_source && key_source->supply(m, how);
}

void Machine::Impl::keyboard(Regs& r) {
    switch (r.ah()) {
    case 0x00:
    case 0x10:
        while (key_buffer_empty()) {
            if (!ask_source(KeyWait::blocking)) {
                end(RunEnd::keys_ran_out);
                return;
            }
            if (key_buffer_empty()) advance_clock(1);
        }
        r.ax = pop_key();
        break;
    case 0x01:
    case 0x11:
        if (key_buffer_empty()) {
            advance_clock(1);
            ask_source(KeyWait::poll);
        }
        r.zero = key_buffer_empty();
        if (!r.zero) r.ax = m.read16(bios_data_segment, m.read16(bios_data_segment, bda::key_head));
        break;
    case 0x02: r.set_al(m.read8(bios_data_segment, bda::shift_flags)); break;
    default: break;
    }
}

void Machine::Impl::idle() {
    advance_clock(1);
    if (key_buffer_empty() && !ask_source(KeyWait::idle)) end(RunEnd::keys_ran_out);
}

// Ctrl-Break has the key code 0000h: the BIOS raises 1Bh for it, then leaves that code in the
// buffer like any other key.
bool Machine::push_key(uint16_t key) {
    if (key == 0x0000) raise({0x1B, {}, false, {}});
    impl_->key_buffer_empty(); // mends a head or tail that a program overwrote
    const uint16_t tail = read16(bios_data_segment, bda::key_tail);
    const uint16_t next = ring_next(tail);
    if (next == read16(bios_data_segment, bda::key_head)) return false;
    write16(bios_data_segment, tail, key);
    write16(bios_data_segment, bda::key_tail, next);
    return true;
}

size_t Machine::keys_waiting() const {
    const uint16_t head = read16(bios_data_segment, bda::key_head);
    const uint16_t tail = read16(bios_data_segment, bda::key_tail);
    if (!in_ring(head) || !in_ring(tail)) return 0;
    return size_t((tail - head + 2 * 16) % (2 * 16) / 2);
}

} // namespace machine
