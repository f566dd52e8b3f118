// The processor check at the start of every real-mode image, run on the emulator as an 8086
// or 80286 would run it: those keep the top four bits of FLAGS set (8086, 8088) or bits 12-14
// clear (80286 in real mode), so every FLAGS word that PUSHF stores is made to look so. On
// such a processor the program must write its message and end with a non-zero exit code, and
// every instruction up to there must be one that an 8086 knows. On the emulator's own
// processor the check lets the program go on.
#include <gtest/gtest.h>

#include <unicorn/unicorn.h>

#include <vector>

#include "formats/program_file_writer.h"
#include "machine/machine.h"
#include "tests/shared/read_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

enum class Processor { i8086, i80286, own };

struct CheckRun {
    machine::Machine pc;
    std::string first_foreign; // the first instruction an 8086 does not know: "0800:03F3 66"
};

// The bytes that an 8086 does not know as the first byte of an instruction: the operand- and
// address-size and FS/GS prefixes, 0Fh, and the instructions that came with the 80186.
bool foreign_to_8086(uint8_t b) {
    return b == 0x0F || (b >= 0x60 && b <= 0x6F) || b == 0xC0 || b == 0xC1 || b == 0xC8 || b == 0xC9;
}

struct Emulation {
    machine::Machine& pc;
    Processor processor;
    std::string& first_foreign;
    uc_engine* uc = nullptr;
    bool after_pushf = false;

    uint16_t reg(uc_x86_reg r) {
        uint32_t v = 0;
        uc_reg_read(uc, r, &v);
        return uint16_t(v);
    }
    void set(uc_x86_reg r, uint16_t value) {
        uint32_t v = value;
        uc_reg_write(uc, r, &v);
    }

    static void on_code(uc_engine*, uint64_t address, uint32_t, void* self) {
        auto& e = *static_cast<Emulation*>(self);
        const uint16_t ss = e.reg(UC_X86_REG_SS), sp = e.reg(UC_X86_REG_SP);
        if (e.after_pushf) {
            uint16_t flags = e.pc.read16(ss, sp);
            flags = e.processor == Processor::i8086 ? uint16_t(flags | 0xF000) : uint16_t(flags & 0x0FFF);
            e.pc.write16(ss, sp, flags);
        }
        const uint8_t b = e.pc.memory()[address];
        e.after_pushf = b == 0x9C && e.processor != Processor::own;
        if (foreign_to_8086(b) && e.first_foreign.empty()) {
            char text[32];
            std::snprintf(text, sizeof text, "%04X:%04X %02X", e.reg(UC_X86_REG_CS), e.reg(UC_X86_REG_IP), b);
            e.first_foreign = text;
            uc_emu_stop(e.uc);
        }
    }
    static void on_interrupt(uc_engine*, uint32_t number, void* self) {
        auto& e = *static_cast<Emulation*>(self);
        machine::Regs r;
        r.ax = e.reg(UC_X86_REG_AX);
        r.bx = e.reg(UC_X86_REG_BX);
        r.cx = e.reg(UC_X86_REG_CX);
        r.dx = e.reg(UC_X86_REG_DX);
        r.ds = e.reg(UC_X86_REG_DS);
        r.es = e.reg(UC_X86_REG_ES);
        if (!e.pc.interrupt(uint8_t(number), r)) uc_emu_stop(e.uc);
        e.set(UC_X86_REG_AX, r.ax);
    }

    void run() {
        ASSERT_EQ(uc_open(UC_ARCH_X86, UC_MODE_16, &uc), UC_ERR_OK);
        uc_mem_map_ptr(uc, 0, machine::memory_size, UC_PROT_ALL, pc.memory());
        uc_hook hook;
        uc_hook_add(uc, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&on_code), this, 1, 0);
        uc_hook_add(uc, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&on_interrupt), this, 1, 0);
        const machine::Machine::EntryState entry = pc.entry_state();
        set(UC_X86_REG_CS, entry.cs);
        set(UC_X86_REG_SS, entry.ss);
        set(UC_X86_REG_SP, entry.sp);
        set(UC_X86_REG_DS, entry.regs.ds);
        set(UC_X86_REG_ES, entry.regs.es);
        set(UC_X86_REG_DX, entry.regs.dx);
        set(UC_X86_REG_IP, entry.ip);
        uc_emu_start(uc, machine::Machine::linear(entry.cs, entry.ip), 0xFFFFFFFF, 0, 10'000);
        uc_close(uc);
    }
};

using test::read_file;

void run(machine::Machine& pc, const Bytes& image, Processor processor, std::string& first_foreign) {
    pc.load(formats::make_program_file(image), "");
    Emulation{pc, processor, first_foreign}.run();
}

class ProcessorCheck : public testing::TestWithParam<const char*> {};

TEST_P(ProcessorCheck, AnOlderProcessorGetsTheMessageAndAnExitCode) {
    const Bytes image = read_file(GetParam());
    ASSERT_FALSE(image.empty()) << GetParam();
    for (const Processor processor : {Processor::i8086, Processor::i80286}) {
        machine::Machine pc;
        std::string foreign;
        run(pc, image, processor, foreign);
        EXPECT_EQ(foreign, "") << "an 8086 does not know the instruction there";
        EXPECT_EQ(pc.run_end(), machine::RunEnd::terminated) << machine::describe_end(pc);
        EXPECT_EQ(pc.exit_code(), 1);
        EXPECT_EQ(pc.row_bytes(0).substr(0, 42), "This publication needs an 80386 or later. ");
    }
}

TEST_P(ProcessorCheck, An80386GoesOn) {
    machine::Machine pc;
    std::string foreign;
    run(pc, read_file(GetParam()), Processor::own, foreign);
    EXPECT_NE(foreign, ""); // the program went on to its 32-bit code
    EXPECT_EQ(pc.run_end(), machine::RunEnd::running);
    EXPECT_EQ(pc.screen_text().find("80386"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Images, ProcessorCheck, testing::Values(BOOK_READER_IMAGE, PROBE_IMAGE),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return info.index == 0 ? "book" : "probe";
                         });

} // namespace
