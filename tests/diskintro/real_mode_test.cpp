// The introduction file's own real-mode code on the x86 engine, beyond what the scenarios
// compare with the native engine: the stack it needs fits the reserve behind its buffers.
#include <algorithm>
#include <cstdio>
#include <string>

#include "diskintro/intro_state.h"
#include "machine/x86_engine.h"
#include "tests/diskintro/sample_file.h"
#include "tests/shared/x86_test_options.h"

namespace intro_test {
namespace {

namespace field = diskintro::field;
constexpr uint8_t untouched = 0xA5;

// The deepest the stack went below its top in a run of the script with these keys; the bytes
// behind the statement buffer start out marked.
uint32_t deepest_stack(const Bytes& script, machine::KeyScript key_script,
                       std::function<void(machine::Machine&)> prepare = {}) {
    machine::Machine pc({.mouse_present = true});
    pc.load(intro_file(script), "");
    const uint16_t segment = pc.program_segment();
    const uint32_t work_area = pc.read16(segment, field::work_area.offset);
    const diskintro::MemoryPlan plan = diskintro::memory_plan(work_area);
    const uint32_t buffer_end = work_area + diskintro::statement_buffer_size;
    for (uint32_t at = buffer_end; at < plan.stack_top; ++at) pc.write8(segment, uint16_t(at), untouched);
    pc.set_key_source(&key_script);
    if (prepare) prepare(pc);
    EXPECT_EQ(machine::run_x86(pc, engine_test::x86_test_options()), machine::RunEnd::terminated) << pc.fault_message();
    uint32_t lowest = buffer_end;
    while (lowest < plan.stack_top && pc.read8(segment, uint16_t(lowest)) == untouched) ++lowest;
    return plan.stack_top - lowest;
}

// The deepest paths: the Ctrl-C question open during a wait, its DOS output passing the
// program's own DOS hook; a Ctrl-C that DOS sees in break mode B, whose handler ends the program
// from inside a DOS call through the same hook; and the two at once, a second Ctrl-C typed ahead
// that DOS sees while it writes the question. Further Ctrl-C typed ahead (50 typed: the 15 that
// the BIOS buffer holds) are seen by DOS while the handler ends the program, and must not nest
// it again.
TEST(RealModeIntroduction, TheStackStaysWithinTheReserve) {
    const auto ctrl_c = [](size_t typed) {
        return [typed](machine::Machine& m) {
            for (size_t k = 0; k < typed; ++k) m.push_key(0x2E03);
        };
    };
    uint32_t deepest = 0;
    const auto measured = [&](const char* path, uint32_t taken) {
        EXPECT_LE(taken, diskintro::stack_reserve) << path;
        std::printf("stack: %u bytes %s\n", unsigned(taken), path);
        deepest = std::max(deepest, taken);
    };
    measured("with the Ctrl-C question", deepest_stack(sample_script(), machine::KeyScript("Space Ctrl-C x Ctrl-C n Ctrl-C Y")));
    for (const size_t typed : {1, 6, 50}) {
        const std::string seen = std::to_string(typed) + " Ctrl-C typed ahead in break mode B, seen by DOS";
        measured(seen.c_str(), deepest_stack(compiled({"AA", "WB", "AA", "Q"}), machine::KeyScript(), [&](machine::Machine& m) {
                     m.push_key(0x2D78);
                     ctrl_c(typed)(m);
                 }));
        machine::KeyScript at_the_wait;
        at_the_wait.then(ctrl_c(typed)).keys("Y");
        const std::string read = std::to_string(typed) + " Ctrl-C typed during a wait in break mode B, the first read by it";
        measured(read.c_str(), deepest_stack(compiled({"WB", "AA", "Q"}), at_the_wait));
    }
    std::printf("deepest stack: %u of the %u bytes reserved\n", unsigned(deepest), unsigned(diskintro::stack_reserve));
}

} // namespace
} // namespace intro_test
