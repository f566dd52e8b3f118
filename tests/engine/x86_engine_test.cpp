// The x86 engine on small hand-assembled programs: how interrupts reach the machine, how a run
// ends, and what the engine does with a program that cannot go on.
#include "machine/x86_engine.h"

#include <gtest/gtest.h>

#include <vector>

#include "machine/key_script.h"
#include "machine/program_file.h"

namespace {

using machine::Machine;
using machine::RunEnd;

struct Result {
    RunEnd end;
    uint8_t exit_code;
    std::string fault;
};

Result run_code(Machine& m, const std::vector<uint8_t>& code, const machine::X86Options& options = {}) {
    m.load(machine::make_program_file(code), "");
    machine::KeyScript no_keys;
    m.set_key_source(&no_keys);
    const RunEnd end = machine::run_x86(m, options);
    m.set_key_source(nullptr);
    return {end, m.exit_code(), m.fault_message()};
}

Result run_code(const std::vector<uint8_t>& code, const machine::X86Options& options = {}) {
    Machine m;
    return run_code(m, code, options);
}

TEST(X86Engine, DosOutputAndTerminateReachTheMachine) {
    Machine m;
    const Result run = run_code(m, {
        0xB4, 0x02,       // mov ah, 02h
        0xB2, 'H',        // mov dl, 'H'
        0xCD, 0x21,       // int 21h
        0xB8, 0x07, 0x4C, // mov ax, 4C07h
        0xCD, 0x21,       // int 21h
    });
    EXPECT_EQ(run.end, RunEnd::terminated) << run.fault;
    EXPECT_EQ(run.exit_code, 7);
    EXPECT_NE(m.screen_text().find('H'), std::string::npos);
}

// Each program ends with DOS function 4Ch, its exit code in AL telling what it saw.
struct ExitCase {
    const char* what;
    std::vector<uint8_t> code;
    uint8_t exit_code;
};

void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.what; }

class X86EngineExit : public testing::TestWithParam<ExitCase> {};

TEST_P(X86EngineExit, EndsWithTheExpectedCode) {
    const Result run = run_code(GetParam().code);
    EXPECT_EQ(run.end, RunEnd::terminated) << run.fault;
    EXPECT_EQ(run.exit_code, GetParam().exit_code);
}

INSTANTIATE_TEST_SUITE_P(Programs, X86EngineExit, testing::Values(
    ExitCase{"an interrupt the program hooked runs its own handler", {
        0x31, 0xC0,                         // xor ax, ax
        0x8E, 0xC0,                         // mov es, ax
        0x26, 0xC7, 0x06, 0x80, 0x01, 0x16, 0x01, // mov word es:[0180h], 0116h
        0x26, 0x8C, 0x0E, 0x82, 0x01,       // mov es:[0182h], cs
        0xCD, 0x60,                         // int 60h
        0xB4, 0x4C,                         // mov ah, 4Ch
        0xCD, 0x21,                         // int 21h
        0xB0, 0x2A,                         // 0116: mov al, 2Ah
        0xCF,                               // iret
    }, 0x2A},
    ExitCase{"a far call through the DOS vector with FLAGS pushed reaches DOS", {
        0x31, 0xC0,                         // xor ax, ax
        0x8E, 0xC0,                         // mov es, ax
        0x26, 0xFF, 0x36, 0x86, 0x00,       // push word es:[0086h]
        0x26, 0xFF, 0x36, 0x84, 0x00,       // push word es:[0084h]
        0x89, 0xE5,                         // mov bp, sp
        0xB8, 0x05, 0x4C,                   // mov ax, 4C05h
        0x9C,                               // pushf
        0xFF, 0x5E, 0x00,                   // call far [bp+0]
    }, 0x05},
    ExitCase{"a flag the machine returns comes back in FLAGS", {
        0xB4, 0x01,                         // mov ah, 01h
        0xCD, 0x16,                         // int 16h: no key waiting, ZF set
        0xB0, 0x00,                         // mov al, 0
        0x75, 0x02,                         // jnz +2
        0xB0, 0x01,                         // mov al, 1
        0xB4, 0x4C,                         // mov ah, 4Ch
        0xCD, 0x21,                         // int 21h
    }, 0x01},
    ExitCase{"reading the tick count sees the clock move", {
        0xB8, 0x40, 0x00,                   // mov ax, 40h
        0x8E, 0xD8,                         // mov ds, ax
        0xA1, 0x6C, 0x00,                   // mov ax, [6Ch]
        0x3B, 0x06, 0x6C, 0x00,             // wait: cmp ax, [6Ch]
        0x74, 0xFA,                         // je wait
        0xB8, 0x03, 0x4C,                   // mov ax, 4C03h
        0xCD, 0x21,                         // int 21h
    }, 0x03},
    ExitCase{"an address past the megabyte wraps to its start", {
        0xB8, 0xFF, 0xFF,                   // mov ax, 0FFFFh
        0x8E, 0xD8,                         // mov ds, ax
        0xA0, 0x13, 0x00,                   // mov al, [0013h]: 0000:0003, vector 0's segment F000h
        0xB4, 0x4C,                         // mov ah, 4Ch
        0xCD, 0x21,                         // int 21h
    }, 0xF0},
    ExitCase{"registers as DOS leaves them", {
        0x88, 0xC8,                         // mov al, cl: CX = 00FFh at entry
        0xB4, 0x4C,                         // mov ah, 4Ch
        0xCD, 0x21,                         // int 21h
    }, 0xFF}),
    [](const testing::TestParamInfo<ExitCase>& info) { return "program" + std::to_string(info.index); });

TEST(X86Engine, SpeakerPortGoesToTheMachine) {
    Machine m;
    const Result run = run_code(m, {
        0xE4, 0x61,       // in al, 61h
        0x0C, 0x02,       // or al, 2
        0xE6, 0x61,       // out 61h, al
        0x24, 0xFD,       // and al, 0FDh
        0xE6, 0x61,       // out 61h, al
        0xB4, 0x4C,       // mov ah, 4Ch
        0xCD, 0x21,       // int 21h
    });
    EXPECT_EQ(run.end, RunEnd::terminated) << run.fault;
    EXPECT_EQ(m.speaker_flips(), 2);
    EXPECT_EQ(run.exit_code, m.speaker_port());
}

TEST(X86Engine, ARunEndsWhenItsKeysRunOut) {
    const Result run = run_code({
        0x31, 0xC0,       // xor ax, ax
        0xCD, 0x16,       // int 16h: wait for a key
        0xB4, 0x4C,       // mov ah, 4Ch
        0xCD, 0x21,       // int 21h
    });
    EXPECT_EQ(run.end, RunEnd::keys_ran_out);
}

// A program that cannot go on ends the run with a fault that says what and where.
struct FaultCase {
    std::vector<uint8_t> code;
    const char* message; // part of the fault message
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.message; }

class X86EngineFault : public testing::TestWithParam<FaultCase> {};

TEST_P(X86EngineFault, EndsTheRunWithAFault) {
    machine::X86Options options;
    options.block_budget = 10'000;
    const Result run = run_code(GetParam().code, options);
    EXPECT_EQ(run.end, RunEnd::fault);
    EXPECT_NE(run.fault.find(GetParam().message), std::string::npos) << run.fault;
}

INSTANTIATE_TEST_SUITE_P(Programs, X86EngineFault, testing::Values(
    FaultCase{{0x90, 0x0F, 0x0B}, "invalid instruction at 0800:0101"},           // nop; ud2
    FaultCase{{0x31, 0xC9, 0xF7, 0xF1}, "divide error at 0800:0102"},          // xor cx,cx; div cx
    FaultCase{{0xF4}, "halted at 0800:0101"},                                  // hlt
    FaultCase{{0x90, 0xEB, 0xFE}, "without an interrupt call and was stopped at 0800:0101"}, // jmp $
    FaultCase{{0x66, 0xB8, 0x00, 0x00, 0x00, 0x02, 0x67, 0x8A, 0x00},         // mov al, [2000000h]
              "beyond the first megabyte (linear 2008000h) in the code from 0800:0100"}));

} // namespace
