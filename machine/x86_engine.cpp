#include "machine/x86_engine.h"

#include <unicorn/unicorn.h>

#include <cstdio>
#include <stdexcept>
#include <string>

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
        check(uc_mem_map_ptr(uc_, 0, memory_size, UC_PROT_ALL, m_.memory()), "map memory");
        check(uc_mem_map_ptr(uc_, memory_size, 0x10000, UC_PROT_ALL, m_.memory()), "map wrap");
        hook(UC_HOOK_INTR, reinterpret_cast<void*>(&Engine::on_interrupt), 1, 0);
        hook(UC_HOOK_CODE, reinterpret_cast<void*>(&Engine::on_bios_entry), bios_traps,
             bios_traps + vector_table_size - 1);
        hook(UC_HOOK_MEM_READ, reinterpret_cast<void*>(&Engine::on_tick_read), tick_count,
             tick_count + 3);
        hook(UC_HOOK_BLOCK, reinterpret_cast<void*>(&Engine::on_block), 1, 0);
        hook(UC_HOOK_INSN_INVALID, reinterpret_cast<void*>(&Engine::on_invalid), 1, 0);
        hook(UC_HOOK_MEM_UNMAPPED, reinterpret_cast<void*>(&Engine::on_unmapped), 1, 0);
        hook_insn(UC_X86_INS_IN, reinterpret_cast<void*>(&Engine::on_port_in));
        hook_insn(UC_X86_INS_OUT, reinterpret_cast<void*>(&Engine::on_port_out));
    }
    RunEnd run() {
        enter();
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
        const uint8_t service = r.ah();
        const size_t keys_before = m_.keys_waiting();
        const size_t bytes_before = bytes_taken();
        const bool going_on = m_.interrupt(number, r);
        set_low(UC_X86_REG_EAX, r.ax);
        set_low(UC_X86_REG_EBX, r.bx);
        set_low(UC_X86_REG_ECX, r.cx);
        set_low(UC_X86_REG_EDX, r.dx);
        set_low(UC_X86_REG_ESI, r.si);
        set_low(UC_X86_REG_EDI, r.di);
        set_low(UC_X86_REG_EBP, r.bp);
        set(UC_X86_REG_DS, r.ds);
        set(UC_X86_REG_ES, r.es);
        flags = uint16_t((flags & ~(carry_flag | zero_flag)) | (r.carry ? carry_flag : 0) |
                         (r.zero ? zero_flag : 0));
        m_.write16(ss, flags_at, flags);
        if (!going_on) {
            uc_emu_stop(uc_);
        } else if (progressed(number, service, keys_before, bytes_before)) {
            blocks_since_progress_ = 0;
            calls_since_progress_ = 0;
        } else if (++calls_since_progress_ > options_.call_budget) {
            const std::string caller = hex(m_.read16(ss, uint16_t(flags_at - 2))) + ":" +
                                       hex(m_.read16(ss, uint16_t(flags_at - 4))); // the return address
            stop_with_fault("the program made " + std::to_string(options_.call_budget) + " BIOS and DOS calls " +
                            nowhere + " and was stopped at its call of interrupt " + hex(number, 2) +
                            "h from " + caller);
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
    size_t bytes_taken() const {
        size_t total = 0;
        for (int p = 0; p < 4; ++p) total += m_.port(PortId(p)).bytes().size();
        return total;
    }

    // The program reads the BIOS tick count: bring it up to the clock first.
    static void on_tick_read(uc_engine*, uc_mem_type, uint64_t, int, int64_t, void* self) {
        static_cast<Engine*>(self)->m_.poll_timer();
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

    static void on_block(uc_engine*, uint64_t address, uint32_t, void* self) {
        Engine& e = *static_cast<Engine*>(self);
        e.block_start_ = uint32_t(address);
        if (++e.blocks_since_progress_ > e.options_.block_budget)
            e.stop_with_fault("the program ran " + std::to_string(e.options_.block_budget) + " blocks " + nowhere +
                              " and was stopped in the code from " + e.block_here());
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

    Machine& m_;
    X86Options options_;
    Emulator emulator_;
    uc_engine* const uc_ = emulator_.uc;
    uint64_t blocks_since_progress_ = 0;
    uint64_t calls_since_progress_ = 0;
    uint32_t block_start_ = 0; // linear address of the block running now
    std::string fault_;
};

} // namespace

RunEnd run_x86(Machine& machine, const X86Options& options) {
    if (machine.run_end() != RunEnd::running) return machine.run_end();
    Engine engine(machine, options);
    return engine.run();
}

} // namespace machine
