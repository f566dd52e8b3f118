#include "machine/x86_engine.h"

#include <unicorn/unicorn.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace machine {
namespace {

constexpr uint32_t vector_table_size = 256 * 4;
constexpr uint32_t bios_traps = uint32_t(bios_vector_segment) << 4; // F000h:0000h
constexpr uint32_t tick_count = uint32_t(bios_data_segment) * 16 + timer_tick_offset;
constexpr uint16_t carry_flag = 0x0001;
constexpr uint16_t zero_flag = 0x0040;
constexpr uint16_t interrupt_flag = 0x0200;
constexpr uint16_t trap_flag = 0x0100;

void check(uc_err err, const char* what) {
    if (err != UC_ERR_OK)
        throw std::runtime_error(std::string("x86 engine: ") + what + ": " + uc_strerror(err));
}

// The low `digits` hex digits of value (at most 4).
std::string hex(uint32_t value, int digits = 4) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*X", digits, unsigned(value & ((1u << 4 * digits) - 1)));
    return text;
}

// How a program that the engine stops as stuck got nowhere (X86Options).
constexpr const char* nowhere = "without getting a key, waiting for one or printing a byte";

using Clock = std::chrono::steady_clock;

// Every so many blocks the engine looks at the clock to see how long the program has gone
// without getting anywhere.
constexpr uint64_t blocks_between_looks = 0x10000;
constexpr uint32_t no_block = 0xFFFFFFFF;

// While it is watched, a program may write this many times into code that it ran; the next
// such write stops it. After each of them the emulator (unicorn 2.0.1) translates the code
// again and keeps the new translation, until its store of 1 GB is full: some 3.5 million of
// them, and then it crashes. A loop that changes an operand of its own comes back to where it
// was long before the limit. While the emulator translates a block again and again after such
// writes, the program enters no block that the engine hears of: when these writes outnumber
// the blocks entered by so many, the engine looks at the clock.
constexpr uint64_t rewrites_allowed = 0x10000;
constexpr uint32_t rewrites_ahead_for_a_look = 0x1000;

// The text pages (B000h-BFFFh) are device memory to the emulator: it writes there through a
// callback, which costs it half of what a write to its own memory does.
constexpr uint32_t video_start = 0xB0000;
constexpr uint32_t video_size = 0x10000;

// The registers that make up the processor's state where a watched program comes back.
constexpr int watched_count = 15;
constexpr int watched_registers[watched_count] = {
    UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX, UC_X86_REG_EDX, UC_X86_REG_ESI,
    UC_X86_REG_EDI, UC_X86_REG_EBP, UC_X86_REG_ESP, UC_X86_REG_EFLAGS, UC_X86_REG_CS,
    UC_X86_REG_DS,  UC_X86_REG_ES,  UC_X86_REG_SS,  UC_X86_REG_FS,     UC_X86_REG_GS};
using Registers = std::array<uint64_t, watched_count>;

const char* exception_name(uint32_t number) {
    switch (number) {
    case 0: return "a divide error";
    case 1: return "a debug trap";
    case 4: return "an overflow trap";
    case 5: return "a bound range exception";
    case 6: return "an invalid instruction";
    case 7: return "a coprocessor instruction";
    case 8: return "a double fault";
    case 12: return "a stack fault";
    case 13: return "a general protection fault";
    default: return "a processor exception";
    }
}

// The emulator instance, closed however the engine's set-up or run ends.
struct Emulator {
    uc_engine* uc = nullptr;
    Emulator() { check(uc_open(UC_ARCH_X86, UC_MODE_16, &uc), "open"); }
    ~Emulator() { uc_close(uc); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;
};

class Engine {
public:
    Engine(Machine& machine, const X86Options& options) : m_(machine), options_(options) {
        // The megabyte, and the 64 KB above it again as its first 64 KB: an address past 1 MB
        // wraps as on a PC with the A20 line off.
        check(uc_mem_map_ptr(uc_, 0, video_start, UC_PROT_ALL, m_.memory()), "map memory");
        check(uc_mmio_map(uc_, video_start, video_size, &Engine::video_read, this, &Engine::video_write, this),
              "map video memory");
        check(uc_mem_map_ptr(uc_, video_start + video_size, memory_size - video_start - video_size, UC_PROT_ALL,
                             m_.memory() + video_start + video_size),
              "map memory");
        check(uc_mem_map_ptr(uc_, memory_size, 0x10000, UC_PROT_ALL, m_.memory()), "map wrap");
        hook(UC_HOOK_INTR, reinterpret_cast<void*>(&Engine::on_interrupt), 1, 0);
        hook(UC_HOOK_CODE, reinterpret_cast<void*>(&Engine::on_bios_entry), bios_traps,
             bios_traps + vector_table_size - 1);
        set_up_raised_returns();
        // With a memory-read hook in place, the emulator (unicorn 2.0.1) mistakes the target of a
        // real-mode far return (RETF); our real-mode code leaves a handler with IRET only.
        hook(UC_HOOK_MEM_READ, reinterpret_cast<void*>(&Engine::on_tick_read), tick_count,
             tick_count + 3);
        marked_blocks_.fill(no_block);
        hook(UC_HOOK_BLOCK, reinterpret_cast<void*>(&Engine::on_block), 1, 0);
        hook(UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(&Engine::on_write), 1, 0);
        hook(UC_HOOK_INSN_INVALID, reinterpret_cast<void*>(&Engine::on_invalid), 1, 0);
        hook(UC_HOOK_MEM_UNMAPPED, reinterpret_cast<void*>(&Engine::on_unmapped), 1, 0);
        hook_insn(UC_X86_INS_IN, reinterpret_cast<void*>(&Engine::on_port_in));
        hook_insn(UC_X86_INS_OUT, reinterpret_cast<void*>(&Engine::on_port_out));
    }
    RunEnd run() {
        enter();
        if (options_.code_place) keep_place((uint32_t(get(UC_X86_REG_CS)) << 4) + get(UC_X86_REG_IP));
        last_progress_ = Clock::now();
        while (m_.run_end() == RunEnd::running) {
            const uint32_t begin = (uint32_t(get(UC_X86_REG_CS)) << 4) + get(UC_X86_REG_IP);
            const uc_err err = uc_emu_start(uc_, begin, until_never, 0, 0);
            if (m_.run_end() != RunEnd::running) break;
            if (!fault_.empty()) {
                m_.end_with_fault(fault_);
            } else if (err != UC_ERR_OK) {
                m_.end_with_fault("the emulator stopped at " + here() + ": " + uc_strerror(err));
            } else {
                m_.end_with_fault("the program halted at " + here());
            }
        }
        unwatch();
        return m_.run_end();
    }

private:
    static constexpr uint64_t until_never = 0xFFFFFFFF;

    void hook(int type, void* callback, uint64_t begin, uint64_t end) {
        uc_hook handle;
        check(uc_hook_add(uc_, &handle, type, callback, this, begin, end), "hook");
    }
    void hook_insn(int instruction, void* callback) {
        uc_hook handle;
        check(uc_hook_add(uc_, &handle, UC_HOOK_INSN, callback, this, 1, 0, instruction), "hook");
    }

    uint16_t get(uc_x86_reg reg) const {
        uint32_t value = 0;
        uc_reg_read(uc_, reg, &value);
        return uint16_t(value);
    }
    void set(uc_x86_reg reg, uint16_t value) {
        uint32_t wide = value;
        uc_reg_write(uc_, reg, &wide);
    }
    // Writes the low half of a 32-bit register and keeps its high half.
    void set_low(uc_x86_reg wide_reg, uint16_t value) {
        uint32_t wide = 0;
        uc_reg_read(uc_, wide_reg, &wide);
        wide = (wide & 0xFFFF0000u) | value;
        uc_reg_write(uc_, wide_reg, &wide);
    }
    std::string here() const { return hex(get(UC_X86_REG_CS)) + ":" + hex(get(UC_X86_REG_IP)); }
    // Where the block running now starts: the emulator does not keep IP exact inside a block.
    std::string block_here() const {
        const uint16_t cs = get(UC_X86_REG_CS);
        return hex(cs) + ":" + hex(block_start_ - (uint32_t(cs) << 4));
    }

    // The registers of a service call, as the CPU holds them, with the flags given; and back (the
    // low halves of the 32-bit registers, the high halves kept).
    Regs registers(uint16_t flags) const {
        Regs r;
        r.ax = get(UC_X86_REG_AX);
        r.bx = get(UC_X86_REG_BX);
        r.cx = get(UC_X86_REG_CX);
        r.dx = get(UC_X86_REG_DX);
        r.si = get(UC_X86_REG_SI);
        r.di = get(UC_X86_REG_DI);
        r.bp = get(UC_X86_REG_BP);
        r.ds = get(UC_X86_REG_DS);
        r.es = get(UC_X86_REG_ES);
        r.carry = flags & carry_flag;
        r.zero = flags & zero_flag;
        return r;
    }
    void set_registers(const Regs& r) {
        set_low(UC_X86_REG_EAX, r.ax);
        set_low(UC_X86_REG_EBX, r.bx);
        set_low(UC_X86_REG_ECX, r.cx);
        set_low(UC_X86_REG_EDX, r.dx);
        set_low(UC_X86_REG_ESI, r.si);
        set_low(UC_X86_REG_EDI, r.di);
        set_low(UC_X86_REG_EBP, r.bp);
        set(UC_X86_REG_DS, r.ds);
        set(UC_X86_REG_ES, r.es);
    }

    // Registers as DOS leaves them. DOS defines only their low halves: the high halves hold
    // a pattern, so that code which relies on them being 0 fails here as it would on a PC.
    void enter() {
        const Machine::EntryState e = m_.entry_state();
        const struct {
            uc_x86_reg reg;
            uint16_t value;
        } wide[] = {{UC_X86_REG_EAX, e.regs.ax}, {UC_X86_REG_EBX, e.regs.bx},
                    {UC_X86_REG_ECX, e.regs.cx}, {UC_X86_REG_EDX, e.regs.dx},
                    {UC_X86_REG_ESI, e.regs.si}, {UC_X86_REG_EDI, e.regs.di},
                    {UC_X86_REG_EBP, e.regs.bp}, {UC_X86_REG_ESP, e.sp}};
        for (const auto& r : wide) {
            const uint32_t value = 0x5A5A0000u | r.value;
            uc_reg_write(uc_, r.reg, &value);
        }
        set(UC_X86_REG_CS, e.cs);
        set(UC_X86_REG_SS, e.ss);
        set(UC_X86_REG_DS, e.regs.ds);
        set(UC_X86_REG_ES, e.regs.es);
        set(UC_X86_REG_FS, 0);
        set(UC_X86_REG_GS, 0);
        set(UC_X86_REG_EIP, e.ip);
        set(UC_X86_REG_EFLAGS, 0x0202);
    }

    uint8_t* byte_at(uint16_t segment, uint16_t offset) { return m_.memory() + Machine::linear(segment, offset); }

    void stop_with_fault(const std::string& message) {
        if (fault_.empty()) fault_ = message;
        uc_emu_stop(uc_);
    }

    // INT n (and INT3, INTO) go through the vector table as on a PC: FLAGS, CS and IP pushed,
    // interrupts and single-stepping off, on at the vector. A processor exception ends the run.
    static void on_interrupt(uc_engine*, uint32_t number, void* self) {
        static_cast<Engine*>(self)->interrupt(number);
    }
    void interrupt(uint32_t number) {
        const uint16_t cs = get(UC_X86_REG_CS);
        const uint16_t ip = get(UC_X86_REG_IP); // already past the instruction
        const bool software = (*byte_at(cs, uint16_t(ip - 2)) == 0xCD && *byte_at(cs, uint16_t(ip - 1)) == number) ||
                              (number == 3 && *byte_at(cs, uint16_t(ip - 1)) == 0xCC) ||
                              (number == 4 && *byte_at(cs, uint16_t(ip - 1)) == 0xCE);
        if (!software) {
            stop_with_fault(std::string("the program raised ") + exception_name(number) + " at " + here());
            return;
        }
        const uint16_t flags = get(UC_X86_REG_EFLAGS);
        const uint16_t ss = get(UC_X86_REG_SS);
        const uint16_t sp = uint16_t(get(UC_X86_REG_SP) - 6);
        m_.write16(ss, sp, ip);
        m_.write16(ss, uint16_t(sp + 2), cs);
        m_.write16(ss, uint16_t(sp + 4), flags);
        set_low(UC_X86_REG_ESP, sp);
        set(UC_X86_REG_EFLAGS, uint16_t(flags & ~(interrupt_flag | trap_flag)));
        set(UC_X86_REG_CS, m_.read16(0, uint16_t(number * 4 + 2)));
        set(UC_X86_REG_EIP, m_.read16(0, uint16_t(number * 4)));
    }

    // The machine's entry for vector n, reached by INT or by a far call with FLAGS pushed: the
    // machine answers, the flags it returns go into the pushed FLAGS, and the IRET there returns.
    static void on_bios_entry(uc_engine*, uint64_t address, uint32_t, void* self) {
        if ((address - bios_traps) % 4 == 0)
            static_cast<Engine*>(self)->answer(uint8_t((address - bios_traps) / 4));
    }
    void answer(uint8_t number) {
        const uint16_t ss = get(UC_X86_REG_SS);
        const uint16_t flags_at = uint16_t(get(UC_X86_REG_SP) + 4);
        uint16_t flags = m_.read16(ss, flags_at);
        Regs r = registers(flags);
        const uint8_t service = r.ah();
        const size_t keys_before = m_.keys_waiting();
        const size_t bytes_before = bytes_taken();
        const bool going_on = m_.interrupt(number, r);
        set_registers(r);
        flags = uint16_t((flags & ~(carry_flag | zero_flag)) | (r.carry ? carry_flag : 0) |
                         (r.zero ? zero_flag : 0));
        m_.write16(ss, flags_at, flags);
        if (going_on) take_raised(uint16_t(number * 4), ss);
        if (!going_on) {
            uc_emu_stop(uc_);
        } else if (progressed(number, service, keys_before, bytes_before)) {
            got_somewhere();
        } else if (looks_outside(number, service)) {
            watch_.observed = true;
        }
    }

    // Whether the call just answered got the program somewhere (X86Options): the key source
    // put keys into the buffer during a keyboard call, answered an idle call on an empty
    // buffer, or a port took a byte. Each of these is finite under a key script. Answering a
    // call is not enough: polling the keyboard or asking the video mode forever gets nowhere,
    // and nor do keys that the program put into the buffer itself.
    bool progressed(uint8_t number, uint8_t service, size_t keys_before, size_t bytes_before) const {
        if (bytes_taken() != bytes_before) return true;
        if (number == 0x28) return keys_before == 0;
        if (number != 0x16) return false;
        const size_t taken = service == 0x00 || service == 0x10 ? 1 : 0;
        return m_.keys_waiting() + taken > keys_before;
    }
    // Calls whose answers change by themselves, with the clock or a port's state: a program
    // that asks them again and again may be waiting for that change.
    static bool looks_outside(uint8_t number, uint8_t service) {
        return number == 0x14 || number == 0x17 || number == 0x1A ||
               (number == 0x21 && (service == 0x2A || service == 0x2C));
    }
    size_t bytes_taken() const {
        size_t total = 0;
        for (int p = 0; p < 4; ++p) total += m_.port(PortId(p)).bytes().size();
        return total;
    }

    // The program reads the BIOS tick count: bring it up to the clock first.
    static void on_tick_read(uc_engine*, uc_mem_type, uint64_t, int, int64_t, void* self) {
        Engine& e = *static_cast<Engine*>(self);
        e.m_.poll_timer();
        e.watch_.observed = true;
    }

    static uint64_t video_read(uc_engine*, uint64_t offset, unsigned size, void* self) {
        uint64_t value = 0;
        std::memcpy(&value, static_cast<Engine*>(self)->m_.memory() + video_start + offset, size);
        return value;
    }
    static void video_write(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* self) {
        std::memcpy(static_cast<Engine*>(self)->m_.memory() + video_start + offset, &value, size);
    }

    static uint32_t on_port_in(uc_engine*, uint32_t port, int size, void* self) {
        Machine& m = static_cast<Engine*>(self)->m_;
        uint32_t value = 0;
        for (int i = 0; i < size; ++i) value |= uint32_t(m.port_in(uint16_t(port + i))) << (8 * i);
        return value;
    }
    static void on_port_out(uc_engine*, uint32_t port, int size, uint32_t value, void* self) {
        Machine& m = static_cast<Engine*>(self)->m_;
        for (int i = 0; i < size; ++i) m.port_out(uint16_t(port + i), uint8_t(value >> (8 * i)));
    }

    // ---- Getting nowhere (X86Options) ----------------------------------------------------------
    static void on_block(uc_engine*, uint64_t address, uint32_t size, void* self) {
        Engine& e = *static_cast<Engine*>(self);
        e.block_start_ = uint32_t(address);
        if (e.options_.code_place) e.keep_place(uint32_t(address));
        // A block that the program enters again and again is marked the first time.
        if (e.marked_blocks_[address % std::size(e.marked_blocks_)] != address)
            e.mark_ran_code(uint32_t(address), size);
        if (e.rewrites_ahead_ > 0) --e.rewrites_ahead_;
        if (e.watching_) e.watched_block(uint32_t(address));
        if (++e.blocks_ % blocks_between_looks == 0) e.look_at_the_clock();
    }

    void got_somewhere() {
        last_progress_ = Clock::now();
        blocks_at_progress_ = blocks_;
        unwatch();
    }

    void look_at_the_clock() {
        // In milliseconds, so that a limit of milliseconds::max() does not overflow the clock's
        // finer unit.
        const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_progress_);
        const uint64_t idle_blocks = blocks_ - blocks_at_progress_;
        if (idle >= options_.give_up_after) {
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(options_.give_up_after).count();
            stop_with_fault("the program ran " + std::to_string(seconds) + " s " + nowhere +
                            " and was stopped in the code from " + block_here());
        } else if (options_.give_up_after_blocks != 0 && idle_blocks >= options_.give_up_after_blocks) {
            stop_with_fault("the program ran " + std::to_string(idle_blocks) + " blocks of code " + nowhere +
                            " and was stopped in the code from " + block_here());
        } else if (idle >= options_.watch_after && !watching_) {
            watch();
        }
    }

    // Watching: the place watched is the block that the program enters next. Every time the
    // program enters it, its registers and memory are compared with those it had there the 1st,
    // 2nd, 4th, 8th... time (so that a round of any length shows); a write hook notes whether
    // the program changed any byte in between, which spares the comparison of the memory where
    // it did not. The same registers and memory, and nothing looked at outside that changes by
    // itself: it is stuck.
    void watch() {
        watch_ = Watch{};
        watching_ = true;
    }
    void unwatch() { watching_ = false; }

    void watched_block(uint32_t address) {
        if (watch_.at == no_block) watch_.at = address;
        if (address == watch_.at) came_back();
    }

    void came_back() {
        Registers now{};
        void* values[watched_count];
        for (int i = 0; i < watched_count; ++i) values[i] = &now[i];
        uc_reg_read_batch(uc_, const_cast<int*>(watched_registers), values, watched_count);
        ++watch_.arrivals;
        if (watch_.arrivals > 1 && now == watch_.registers && !watch_.observed &&
            (!watch_.changed || std::memcmp(watch_.memory.data(), m_.memory(), memory_size) == 0)) {
            stop_with_fault("the program came back to " + block_here() + " with the same registers and memory " +
                            nowhere + ", and would go round for ever");
        } else if ((watch_.arrivals & (watch_.arrivals - 1)) == 0) {
            watch_.registers = now;
            watch_.memory.assign(m_.memory(), m_.memory() + memory_size);
            watch_.changed = watch_.observed = false;
        }
    }

    // Every write the program makes: while it is watched, whether a byte changed; and whether
    // it writes into code that it ran.
    static void on_write(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t value, void* self) {
        Engine& e = *static_cast<Engine*>(self);
        for (int i = 0; e.watching_ && i < size && !e.watch_.changed; ++i) {
            const uint32_t at = uint32_t(address + i) & (memory_size - 1); // the wrap maps the first 64 KB
            e.watch_.changed = e.m_.memory()[at] != uint8_t(uint64_t(value) >> (8 * i));
        }
        if (e.ran_code_at(uint32_t(address), uint32_t(size))) e.rewrote(uint32_t(address));
    }

    // ---- Code that rewrites itself (X86Options) --------------------------------------------------
    // One bit for each byte of the megabyte; the 64 KB above it are its first 64 KB again.
    [[gnu::noinline]] void mark_ran_code(uint32_t address, uint32_t size) {
        marked_blocks_[address % std::size(marked_blocks_)] = address;
        for (uint32_t done = 0; done < size;) {
            const uint32_t at = (address + done) & (memory_size - 1);
            const uint32_t count = std::min(64 - at % 64, size - done);
            ran_code_[at / 64] |= (count == 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1) << at % 64;
            done += count;
        }
    }
    bool ran_code_at(uint32_t address, uint32_t size) const {
        const uint32_t at = address & (memory_size - 1);
        if (at % 64 + size <= 64 && size < 64) // the bytes of one word, as nearly every write's
            return (ran_code_[at / 64] >> at % 64 & ((uint64_t(1) << size) - 1)) != 0;
        for (uint32_t i = 0; i < size; ++i) {
            const uint32_t byte = (address + i) & (memory_size - 1);
            if (ran_code_[byte / 64] >> byte % 64 & 1) return true;
        }
        return false;
    }
    void rewrote(uint32_t address) {
        if (!watching_) {
            if (++rewrites_ahead_ == rewrites_ahead_for_a_look) {
                rewrites_ahead_ = 0;
                look_at_the_clock();
            }
            return;
        }
        if (++watch_.rewrites <= rewrites_allowed) return;
        char text[16];
        std::snprintf(text, sizeof text, "%05X", unsigned(address & (memory_size - 1)));
        stop_with_fault("the program kept writing into its own code " + std::string(nowhere) + " (" +
                        std::to_string(rewrites_allowed) + " times, the last into linear " + text +
                        "h) and was stopped in the code from " + block_here());
    }

    // ---- The place of the code (CodePlace) ------------------------------------------------------
    [[gnu::noinline]] void read_place_segment() {
        place_segment_ = get(UC_X86_REG_CS);
        place_base_ = uint32_t(place_segment_) << 4;
    }
    void keep_place(uint32_t address) {
        if (address - place_base_ > 0xFFFF) read_place_segment();
        options_.code_place->store(uint32_t(place_segment_) << 16 | uint16_t(address - place_base_),
                                   std::memory_order_relaxed);
    }

    static bool on_invalid(uc_engine*, void* self) {
        Engine& e = *static_cast<Engine*>(self);
        e.stop_with_fault("the program reached an invalid instruction at " + e.here());
        return false;
    }

    static bool on_unmapped(uc_engine*, uc_mem_type, uint64_t address, int, int64_t, void* self) {
        Engine& e = *static_cast<Engine*>(self);
        char text[16];
        std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(address));
        e.stop_with_fault(std::string("the program reached beyond the first megabyte (linear ") +
                          text + "h) in the code from " + e.block_here());
        return false;
    }

    // ---- Interrupts that the machine raised (Machine::raise) -----------------------------------
    // Taken one by one once the machine has answered the call during which they were raised,
    // from the machine's entry where that call stands: two frames go onto the stack, and the
    // entry's own IRET takes the upper one into the handler that the vector names, as INT
    // enters it (the emulator does not follow a change of IP made from a hook). The handler's
    // IRET takes the lower one. A call that DOS left undone is made again when the handler
    // returns: the lower frame leads back to the entry itself. Any other handler (on the stack
    // of the call, or on DOS's own) returns to the return trap, which tells the machine the
    // registers it came back with, puts back the registers and the stack of the moment it was
    // raised, and takes the next one before the trap's IRET ends the call.
    static constexpr uint16_t return_trap = vector_table_size; // F000h:0400h, behind the entries

    static constexpr uc_x86_reg saved_registers[] = {
        UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX, UC_X86_REG_EDX, UC_X86_REG_ESI, UC_X86_REG_EDI,
        UC_X86_REG_EBP, UC_X86_REG_DS,  UC_X86_REG_ES,  UC_X86_REG_FS,  UC_X86_REG_GS,  UC_X86_REG_SS,
        UC_X86_REG_ESP};
    struct RaisedReturn {
        uint32_t registers[std::size(saved_registers)]; // as the interrupt found them
        std::function<void(const Regs&)> returned;
    };

    void set_up_raised_returns() {
        *byte_at(bios_vector_segment, return_trap) = 0xCF; // IRET
        const uint64_t at = bios_traps + return_trap;
        hook(UC_HOOK_CODE, reinterpret_cast<void*>(&Engine::on_raised_return), at, at);
    }

    void push_frame(uint16_t ss, uint16_t& sp, uint16_t ip, uint16_t cs, uint16_t flags) {
        sp = uint16_t(sp - 6);
        m_.write16(ss, sp, ip);
        m_.write16(ss, uint16_t(sp + 2), cs);
        m_.write16(ss, uint16_t(sp + 4), flags);
    }

    void take_raised(uint16_t entry, uint16_t ss) {
        std::optional<RaisedInterrupt> raised = m_.take_raised();
        if (!raised) return;
        uint16_t back_to = entry;
        if (!raised->repeat_call || entry == return_trap) {
            RaisedReturn saved{{}, std::move(raised->returned)};
            for (size_t i = 0; i < std::size(saved_registers); ++i) uc_reg_read(uc_, saved_registers[i], &saved.registers[i]);
            raised_returns_.push_back(std::move(saved));
            set_registers(raised->regs);
            back_to = return_trap;
            if (raised->on_dos_stack) {
                ss = dos_stack_segment;
                set(UC_X86_REG_SS, ss);
                set(UC_X86_REG_ESP, dos_stack_top);
            }
        }
        const uint16_t flags = get(UC_X86_REG_EFLAGS);
        uint16_t sp = get(UC_X86_REG_SP);
        push_frame(ss, sp, back_to, bios_vector_segment, flags);
        push_frame(ss, sp, m_.read16(0, uint16_t(raised->number * 4)), m_.read16(0, uint16_t(raised->number * 4 + 2)),
                   uint16_t(flags & ~(interrupt_flag | trap_flag)));
        set_low(UC_X86_REG_ESP, sp);
    }

    static void on_raised_return(uc_engine*, uint64_t, uint32_t, void* self) {
        static_cast<Engine*>(self)->raised_returned();
    }
    void raised_returned() {
        if (raised_returns_.empty()) {
            stop_with_fault("the program reached the machine's return from a raised interrupt at " + here() +
                            " with none raised");
            return;
        }
        RaisedReturn saved = std::move(raised_returns_.back());
        raised_returns_.pop_back();
        const Regs r = registers(get(UC_X86_REG_EFLAGS));
        for (size_t i = 0; i < std::size(saved_registers); ++i) uc_reg_write(uc_, saved_registers[i], &saved.registers[i]);
        if (saved.returned) saved.returned(r);
        if (m_.run_end() == RunEnd::running) take_raised(return_trap, get(UC_X86_REG_SS));
    }

    std::vector<RaisedReturn> raised_returns_;

    Machine& m_;
    X86Options options_;
    Emulator emulator_;
    uc_engine* const uc_ = emulator_.uc;
    std::string fault_;
    uint32_t block_start_ = 0; // linear address of the block running now
    uint64_t blocks_ = 0;
    uint64_t blocks_at_progress_ = 0;
    Clock::time_point last_progress_;
    struct Watch {
        uint32_t at = no_block; // linear address of the watched block
        uint64_t arrivals = 0; // how often the program reached it
        Registers registers{}; // at the last arrival numbered by a power of two
        std::vector<uint8_t> memory; // ... and the memory then
        bool changed = false;  // a byte of memory changed since then
        bool observed = false; // the program looked at the clock or a port since then
        uint64_t rewrites = 0; // writes into code that it ran, since the watch began
    } watch_;
    bool watching_ = false;
    std::vector<uint64_t> ran_code_ = std::vector<uint64_t>(memory_size / 64); // the bytes of blocks entered
    std::array<uint32_t, 4096> marked_blocks_; // linear addresses of blocks marked, by their low bits
    uint32_t rewrites_ahead_ = 0; // writes into them, less the blocks entered meanwhile
    uint16_t place_segment_ = 0;
    uint32_t place_base_ = 0x80000000; // linear address of place_segment_: far from all before the first read
};

} // namespace

std::string describe_place(uint32_t place) { return hex(place >> 16) + ":" + hex(place); }

RunEnd run_x86(Machine& machine, const X86Options& options) {
    if (machine.run_end() != RunEnd::running) return machine.run_end();
    Engine engine(machine, options);
    return engine.run();
}

} // namespace machine
