// The x86 engine on small hand-assembled programs: how interrupts reach the machine, how a run
// ends, and what the engine does with a program that cannot go on.
#include "machine/x86_engine.h"

#include <gtest/gtest.h>

#include <vector>

#include "formats/program_file_writer.h"
#include "machine/key_script.h"
#include "tests/shared/x86_test_options.h"

namespace {

using machine::Machine;
using machine::RunEnd;

struct Result {
    RunEnd end;
    uint8_t exit_code;
    std::string fault;
};

// Runs with `keys` as the key source, or with none to give (an empty key script).
Result run_code(Machine& m, const std::vector<uint8_t>& code,
                const machine::X86Options& options = engine_test::x86_test_options(),
                machine::KeySource* keys = nullptr) {
    m.load(formats::make_program_file(code), "");
    machine::KeyScript no_keys;
    m.set_key_source(keys ? keys : &no_keys);
    const RunEnd end = machine::run_x86(m, options);
    m.set_key_source(nullptr);
    return {end, m.exit_code(), m.fault_message()};
}

Result run_code(const std::vector<uint8_t>& code,
                const machine::X86Options& options = engine_test::x86_test_options(),
                machine::KeySource* keys = nullptr) {
    Machine m;
    return run_code(m, code, options, keys);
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

// Watched from the start: a program that gets nowhere is stopped within a fraction of a second.
machine::X86Options watched() {
    machine::X86Options options = engine_test::x86_test_options();
    options.watch_after = std::chrono::milliseconds(0);
    return options;
}

TEST_P(X86EngineFault, EndsTheRunWithAFault) {
    const Result run = run_code(GetParam().code, watched());
    EXPECT_EQ(run.end, RunEnd::fault);
    EXPECT_NE(run.fault.find(GetParam().message), std::string::npos) << run.fault;
}

INSTANTIATE_TEST_SUITE_P(Programs, X86EngineFault, testing::Values(
    FaultCase{{0x90, 0x0F, 0x0B}, "invalid instruction at 0800:0101"},           // nop; ud2
    FaultCase{{0x31, 0xC9, 0xF7, 0xF1}, "divide error at 0800:0102"},          // xor cx,cx; div cx
    FaultCase{{0xF4}, "halted at 0800:0101"},                                  // hlt
    FaultCase{{0x90, 0xEB, 0xFE},                                              // nop; jmp $
              "came back to 0800:0101 with the same registers and memory without getting a key, "
              "waiting for one or printing a byte, and would go round for ever"},
    FaultCase{{0x66, 0xB8, 0x00, 0x00, 0x00, 0x02, 0x67, 0x8A, 0x00},         // mov al, [2000000h]
              "beyond the first megabyte (linear 2008000h) in the code from 0800:0100"},
    // Calls answered, forever, without getting anywhere.
    FaultCase{{0xB4, 0x01, 0xCD, 0x16, 0xEB, 0xFA},                           // poll: mov ah, 01h; int 16h; jmp poll
              "with the same registers and memory without getting a key"},
    FaultCase{{0xB4, 0x0F, 0xCD, 0x10, 0xEB, 0xFA},                           // mode: mov ah, 0Fh; int 10h; jmp mode
              "with the same registers and memory without getting a key"},
    // Code that writes into itself, the same byte every round or a byte counted round: each
    // write throws away what the emulator translated, and still the run ends at once.
    FaultCase{{
        0x2E, 0xC6, 0x06, 0x06, 0x01, 0x90, // same: mov byte [cs:pad], 90h
        0x90,                               // pad: nop
        0xEB, 0xF7,                         // jmp same
    }, "came back to 0800:0100 with the same registers and memory"},
    FaultCase{{
        0x2E, 0xFE, 0x06, 0x06, 0x01,       // count: inc byte [cs:imm]
        0xB3, 0x00,                         // mov bl, imm
        0xEB, 0xF7,                         // jmp count
    }, "came back to 0800:0100 with the same registers and memory"},
    // A count kept in the code of the next block, which never comes round: the emulator would
    // translate that block again after every write until it crashed.
    FaultCase{{
        0x2E, 0x66, 0x83, 0x06, 0x0B, 0x01, 0x01, // count: add dword [cs:imm], 1
        0xEB, 0x00,                               // jmp next
        0x66, 0xB8, 0x00, 0x00, 0x00, 0x00,       // next: mov eax, imm
        0xEB, 0xEF,                               // jmp count
    }, "kept writing into its own code without getting a key, waiting for one or printing a byte (65536 "
       "times, the last into linear 0810Bh) and was stopped in the code from 0800:0100"},
    FaultCase{{
        0xB8, 0x40, 0x00,                   // mov ax, 40h
        0x8E, 0xD8,                         // mov ds, ax
        0xC7, 0x06, 0x1E, 0x00, 0x61, 0x1E, // mov word [1Eh], 1E61h: a key in the BIOS buffer
        0xC7, 0x06, 0x1C, 0x00, 0x20, 0x00, // mov word [1Ch], 20h: its tail behind it
        0xCD, 0x28,                         // idle: int 28h, with that key waiting
        0xEB, 0xFC,                         // jmp idle
    }, "with the same registers and memory without getting a key"},
    FaultCase{{
        0xB8, 0x40, 0x00,                   // mov ax, 40h
        0x8E, 0xD8,                         // mov ds, ax
        0xC7, 0x06, 0x1E, 0x00, 0x61, 0x1E, // feed: mov word [1Eh], 1E61h
        0xC7, 0x06, 0x1A, 0x00, 0x1E, 0x00, // mov word [1Ah], 1Eh
        0xC7, 0x06, 0x1C, 0x00, 0x20, 0x00, // mov word [1Ch], 20h
        0x31, 0xC0,                         // xor ax, ax
        0xCD, 0x16,                         // int 16h: takes the key it put there itself
        0xEB, 0xE8,                         // jmp feed
    }, "with the same registers and memory without getting a key"}));

// A person at a terminal, or a key script: answers `quiet` waits of the kind `types_at` with
// nothing, types a key at the next, and so on for `keys` keys; then it has no more to give.
struct Typist : machine::KeySource {
    machine::KeyWait types_at;
    int quiet;
    int keys;
    int waits = 0;

    Typist(machine::KeyWait at, int quiet_waits, int key_count) : types_at(at), quiet(quiet_waits), keys(key_count) {}
    bool supply(Machine& m, machine::KeyWait how) override {
        if (keys == 0) return false;
        if (how == types_at && ++waits % (quiet + 1) == 0) {
            m.push_key(0x2D78); // x
            --keys;
        }
        return true;
    }
};

// Programs watched from the start that get somewhere now and then, or that work on for long
// without getting anywhere but never come back to where they were: no fault.
struct ProgressCase {
    const char* what;
    std::vector<uint8_t> code;
    Typist typist;
    RunEnd end;
    uint8_t exit_code = 0;
    size_t printed = 0; // bytes that LPT1 took
};

void PrintTo(const ProgressCase& c, std::ostream* out) { *out << c.what; }

class X86EngineProgress : public testing::TestWithParam<ProgressCase> {};

TEST_P(X86EngineProgress, GoesOnWhileWatched) {
    Typist typist = GetParam().typist;
    Machine m;
    const Result run = run_code(m, GetParam().code, watched(), &typist);
    EXPECT_EQ(run.end, GetParam().end) << run.fault;
    EXPECT_EQ(run.exit_code, GetParam().exit_code);
    EXPECT_EQ(typist.keys, 0);
    EXPECT_EQ(m.port(machine::PortId::lpt1).bytes().size(), GetParam().printed);
}

const std::vector<uint8_t> wait_key_and_exit_with_it = {
    0xB4, 0x01,       // wait: mov ah, 01h
    0xCD, 0x16,       // int 16h
    0x75, 0x04,       // jnz got
    0xCD, 0x28,       // int 28h: idle while no key is waiting
    0xEB, 0xF6,       // jmp wait
    0x31, 0xC0,       // got: xor ax, ax
    0xCD, 0x16,       // int 16h
    0xB4, 0x4C,       // mov ah, 4Ch: the key's character is the exit code
    0xCD, 0x21,       // int 21h
};

INSTANTIATE_TEST_SUITE_P(Programs, X86EngineProgress, testing::Values(
    ProgressCase{"a person thinks for a long time, the program idling meanwhile",
                 wait_key_and_exit_with_it, {machine::KeyWait::idle, 5'000, 1}, RunEnd::terminated, 'x'},
    ProgressCase{"keys come while the program polls without idling", {
        0xB9, 0x2C, 0x01, // mov cx, 300
        0xB4, 0x01,       // poll: mov ah, 01h
        0xCD, 0x16,       // int 16h
        0x74, 0xFA,       // jz poll
        0x31, 0xC0,       // xor ax, ax
        0xCD, 0x16,       // int 16h
        0xE2, 0xF4,       // loop poll
        0xB8, 0x2A, 0x4C, // mov ax, 4C2Ah
        0xCD, 0x21,       // int 21h
    }, {machine::KeyWait::poll, 2, 300}, RunEnd::terminated, 0x2A},
    ProgressCase{"a program reads key after key", {
        0x31, 0xC0,       // read: xor ax, ax
        0xCD, 0x16,       // int 16h
        0xEB, 0xFA,       // jmp read
    }, {machine::KeyWait::blocking, 0, 300}, RunEnd::keys_ran_out},
    ProgressCase{"a printer takes byte after byte", {
        0xB9, 0x2C, 0x01, // mov cx, 300
        0xB8, 0x41, 0x00, // send: mov ax, 0041h: printer service 00h, 'A'
        0x31, 0xD2,       // xor dx, dx: LPT1
        0xCD, 0x17,       // int 17h
        0xE2, 0xF7,       // loop send
        0xB8, 0x2A, 0x4C, // mov ax, 4C2Ah
        0xCD, 0x21,       // int 21h
    }, {machine::KeyWait::poll, 0, 0}, RunEnd::terminated, 0x2A, 300},
    ProgressCase{"a quarter of a million calls counted round, and then the end", {
        0xBA, 0x04, 0x00, // mov dx, 4
        0x31, 0xC9,       // outer: xor cx, cx: 65,536 rounds
        0xB4, 0x01,       // poll: mov ah, 01h
        0xCD, 0x16,       // int 16h
        0xE2, 0xFA,       // loop poll
        0x4A,             // dec dx
        0x75, 0xF5,       // jnz outer
        0xB8, 0x2A, 0x4C, // mov ax, 4C2Ah
        0xCD, 0x21,       // int 21h
    }, {machine::KeyWait::poll, 0, 0}, RunEnd::terminated, 0x2A}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return "program" + std::to_string(info.index); });

// A program that works on without getting anywhere, never coming back to where it was, is given
// up after the time or the count of blocks that the options allow; each byte printed starts
// the count again.
TEST(X86Engine, GivesUpOnWorkThatGetsNowhereForTooLong) {
    const std::vector<uint8_t> count_for_ever = {0x66, 0x40, 0xEB, 0xFC}; // count: inc eax; jmp count
    machine::X86Options no_time = engine_test::x86_test_options();
    no_time.give_up_after = std::chrono::milliseconds(0); // the first look at the clock gives up
    machine::X86Options few_blocks = engine_test::x86_test_options();
    few_blocks.give_up_after_blocks = 1 << 18;
    struct Case {
        const char* what;
        std::vector<uint8_t> code;
        machine::X86Options options;
        RunEnd end;
        std::string fault;
        size_t printed;
    };
    const Case cases[] = {
        {"no time", count_for_ever, no_time, RunEnd::fault,
         "the program ran 0 s without getting a key, waiting for one or printing a byte and was stopped "
         "in the code from 0800:0100", 0},
        {"a count of blocks", count_for_ever, few_blocks, RunEnd::fault,
         "the program ran 262144 blocks of code without getting a key, waiting for one or printing a byte and "
         "was stopped in the code from 0800:0100", 0},
        // Four rounds of 131,072 blocks, a byte printed after each: twice the limit in all.
        {"a byte printed every half of the count", {
            0xBB, 0x04, 0x00, // mov bx, 4
            0xBA, 0x02, 0x00, // round: mov dx, 2
            0x31, 0xC9,       // spin: xor cx, cx
            0xE2, 0xFE,       // wait: loop wait: 65,536 blocks
            0x4A,             // dec dx
            0x75, 0xF9,       // jnz spin
            0xB8, 0x41, 0x00, // mov ax, 0041h: printer service 00h, 'A'
            0x31, 0xD2,       // xor dx, dx: LPT1
            0xCD, 0x17,       // int 17h
            0x4B,             // dec bx
            0x75, 0xEC,       // jnz round
            0xB8, 0x2A, 0x4C, // mov ax, 4C2Ah
            0xCD, 0x21,       // int 21h
        }, few_blocks, RunEnd::terminated, "", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        const Result run = run_code(m, c.code, c.options);
        EXPECT_EQ(run.end, c.end);
        EXPECT_EQ(run.fault, c.fault);
        EXPECT_EQ(m.port(machine::PortId::lpt1).bytes().size(), c.printed);
    }
}

} // namespace
