/*
 * Builds introduction files from statements written in a test, runs them on the native and x86
 * engines through the reader runner, and holds the two runs against each other. Each run_intro
 * call runs the file on both engines, checks that neither run wrote into the code or script image,
 * then compares the shared run outcome and the state block. IntroRun's accessors read fields,
 * variables and interrupt vectors straight from the machine's memory after the run.
 */
#include "tests/diskintro/scenario.h"

#include "diskintro/intro.h"
#include "formats/intro_image.h"
#include "tests/shared/reader_scenario.h"
#include "tests/shared/run_outcome.h"

namespace intro_test {
namespace {

// The program's state block, as a run left it.
Bytes state_of(const machine::Machine& m) {
    Bytes state;
    // The block runs from offset 0x0103 of the program segment up to, but not including,
    // intro_state_end, and is compared whole between the engines.
    for (uint16_t at = 0x0103; at < diskintro::intro_state_end; ++at) state.push_back(m.read8(m.program_segment(), at));
    return state;
}

} // namespace

Bytes compiled(std::initializer_list<std::string_view> statements) {
    Bytes script;
    for (std::string_view s : statements) {
        script.insert(script.end(), s.begin(), s.end());
        // Each statement gets its own NUL, so an empty statement still adds a byte: {"Q", ""}
        // gives 'Q', 0, 0.
        script.push_back(0);
    }
    return script;
}

Bytes intro_file(const Bytes& script) { return formats::build_intro_file(script); }

uint16_t IntroRun::field(const SettingsField& f) const {
    // A width of 1 reads a byte; any other width reads a 16-bit word.
    return f.width == 1 ? pc->read8(pc->program_segment(), f.offset) : pc->read16(pc->program_segment(), f.offset);
}

uint16_t IntroRun::variable(uint8_t v) const { return pc->read16(pc->program_segment(), diskintro::variable_offset(v)); }

uint32_t IntroRun::vector(uint8_t number) const {
    // The table sits at segment 0, four bytes per interrupt, with the offset word first and the
    // segment word next: for 0x21 the offset is at 0x84 and the segment at 0x86.
    return uint32_t(pc->read16(0, uint16_t(number * 4 + 2))) << 16 | pc->read16(0, uint16_t(number * 4));
}

IntroRun run_on(Engine engine, const Bytes& file, const RunSetup& setup) {
    reader_test::ReaderRun run =
        reader_test::run_reader(engine, file, {"", setup.keys, setup.options, setup.prepare}, diskintro::start_up);
    // The reader's command tail is left empty, and the run's key script moves into keys.
    return {std::move(run.pc), std::move(run.script), run.end};
}

// Nothing writes into the program's code or its script: the image behind the state block is as
// the file holds it, but for the zeros that end the code, the variables of the real-mode binding.
void expect_code_and_script_intact(const IntroRun& run, const Bytes& file, const char* engine) {
    const uint16_t segment = run.pc->program_segment();
    const auto code = formats::intro_program_code();
    size_t variables = code.size();
    while (variables > 0 && code[variables - 1] == 0) --variables;
    const size_t code_start = 0x40 + diskintro::intro_state_end - 0x100;
    for (size_t at = code_start; at < file.size(); ++at)
        if ((at < code_start + variables || at >= code_start + code.size()) &&
            run.pc->read8(segment, uint16_t(at - 0x40 + 0x100)) != file[at]) {
            // Only the first differing byte is reported, as an image offset: file offset minus
            // 0x40 plus 0x100.
            ADD_FAILURE() << engine << ": the image was written at " << std::hex << (at - 0x40 + 0x100);
            return;
        }
}

IntroRun run_intro(const Bytes& file, const RunSetup& setup) {
    IntroRun native = run_on(Engine::native, file, setup);
    const IntroRun x86 = run_on(Engine::x86, file, setup);
    expect_code_and_script_intact(native, file, "native");
    expect_code_and_script_intact(x86, file, "x86");
    engine_test::RunOutcome native_outcome = engine_test::outcome_of(*native.pc);
    engine_test::RunOutcome x86_outcome = engine_test::outcome_of(*x86.pc);
    // When same_vectors is false, both vector sets are cleared so that the comparison passes over
    // them.
    if (!setup.same_vectors) native_outcome.vectors = x86_outcome.vectors = {};
    EXPECT_EQ(native_outcome, x86_outcome) << "the engines differ; native:\n" << native_outcome << "x86:\n" << x86_outcome;
    EXPECT_EQ(state_of(*native.pc), state_of(*x86.pc)) << "the engines leave different states";
    // The x86 run is dropped here; the caller inspects only the native machine.
    return native;
}

IntroRun run_intro(std::initializer_list<std::string_view> statements, std::string_view keys,
                   const machine::MachineOptions& options) {
    return run_intro(intro_file(compiled(statements)), RunSetup{machine::KeyScript(keys), options, {}, true});
}

} // namespace intro_test
