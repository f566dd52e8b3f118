// The introduction file's own real-mode code on the x86 engine, beyond what the scenarios
// compare with the native engine: the stack it needs fits the reserve behind its buffers.
#include "diskintro/intro_state.h"
#include "machine/x86_engine.h"
#include "tests/intro/sample_file.h"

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
    EXPECT_EQ(machine::run_x86(pc), machine::RunEnd::terminated) << pc.fault_message();
    uint32_t lowest = buffer_end;
    while (lowest < plan.stack_top && pc.read8(segment, uint16_t(lowest)) == untouched) ++lowest;
    return plan.stack_top - lowest;
}

// The deepest paths: the Ctrl-C question open during a wait, its DOS output passing the
// program's own DOS hook; a Ctrl-C that DOS sees in break mode B, whose handler ends the program
// from inside a DOS call through the same hook; and the two at once, a second Ctrl-C typed ahead
// that DOS sees while it writes the question.
TEST(RealModeIntroduction, TheStackStaysWithinTheReserve) {
    const uint32_t question = deepest_stack(sample_script(), machine::KeyScript("Space Ctrl-C x Ctrl-C n Ctrl-C Y"));
    const uint32_t break_b = deepest_stack(compiled({"WB", "AA5", "Q"}), machine::KeyScript("Wait:1"),
                                           [](machine::Machine& m) { m.push_key(0x2E03); });
    machine::KeyScript twice;
    twice.then([](machine::Machine& m) {
        m.push_key(0x2E03);
        m.push_key(0x2E03);
    });
    const uint32_t both = deepest_stack(compiled({"WB", "AA", "Q"}), twice);
    for (const uint32_t taken : {question, break_b, both}) EXPECT_LE(taken, diskintro::stack_reserve);
    std::printf("deepest stack: %u bytes with the Ctrl-C question, %u with Ctrl-C in break mode B, %u with both\n",
                unsigned(question), unsigned(break_b), unsigned(both));
}

} // namespace
} // namespace intro_test
