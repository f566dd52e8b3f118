// The probe, a program that calls every service of the platform interface, built for the host
// and as a real-mode image: run natively and on the x86 engine with the same keys, it must
// leave the same screen, cursor, printer and serial bytes, bells, speaker and exit code.
#include <gtest/gtest.h>

#include <vector>

#include "formats/program_file_writer.h"
#include "machine/key_script.h"
#include "machine/x86_engine.h"
#include "pc/host/native_run.h"
#include "tests/pc/probe.h"
#include "tests/shared/read_file.h"
#include "tests/shared/run_outcome.h"
#include "tests/shared/x86_test_options.h"

namespace {

using engine_test::outcome_of;
using engine_test::RunOutcome;
using machine::Machine;
using machine::RunEnd;

std::vector<uint8_t> probe_image() { return test::read_file(PROBE_IMAGE); }

// The image with its settings block filled in, as a builder would, wrapped in a program file.
std::vector<uint8_t> probe_file() {
    std::vector<uint8_t> image = probe_image();
    const std::string message = "probe$";
    std::copy(message.begin(), message.end(), image.begin() + (probe::message_offset - 0x100));
    return formats::make_program_file(image);
}

TEST(ProbeImage, EntryJumpPassesTheSettingsBlockToTheStartUpCode) {
    const std::vector<uint8_t> image = probe_image();
    ASSERT_GT(image.size(), 3u + probe::settings_size);
    EXPECT_EQ(image[0], 0xE9);
    EXPECT_EQ(image[1] | image[2] << 8, probe::settings_size);
    for (uint16_t i = 0; i < probe::settings_size; ++i) EXPECT_EQ(image[3 + i], 0) << i;
    EXPECT_EQ(image[3 + probe::settings_size], 0xE8) << "the start-up code begins with a 16-bit CALL (the processor check)";
}

struct ProbeSetup {
    const char* name;
    machine::MachineOptions options;
    const char* keys;
    const char* command_tail;
    machine::PortFault lpt2_fault = machine::PortFault::none;
    machine::PortFault com1_fault = machine::PortFault::none;
};

void PrintTo(const ProbeSetup& s, std::ostream* out) { *out << s.name; }

enum class Engine { native, x86 };

RunOutcome run(const ProbeSetup& setup, Engine engine) {
    Machine m(setup.options);
    m.load(probe_file(), setup.command_tail);
    m.port(machine::PortId::lpt2).set_fault(setup.lpt2_fault);
    m.port(machine::PortId::com1).set_fault(setup.com1_fault, 2);
    machine::KeyScript keys(setup.keys);
    m.set_key_source(&keys);
    if (engine == Engine::native)
        pc::host::run_native(m, &probe::run_probe);
    else
        machine::run_x86(m, engine_test::x86_test_options());
    return outcome_of(m);
}

class ProbeOnBothEngines : public testing::TestWithParam<ProbeSetup> {};

TEST_P(ProbeOnBothEngines, LeaveTheSameOutcome) {
    const RunOutcome native = run(GetParam(), Engine::native);
    const RunOutcome x86 = run(GetParam(), Engine::x86);
    EXPECT_EQ(native, x86) << "native:\n" << native << "x86:\n" << x86;
}

machine::MachineOptions mono() {
    machine::MachineOptions o;
    o.mono = true;
    o.mouse_present = true;
    return o;
}

machine::MachineOptions page(uint8_t active_page) {
    machine::MachineOptions o;
    o.active_page = active_page;
    return o;
}

INSTANTIATE_TEST_SUITE_P(Setups, ProbeOnBothEngines, testing::Values(
    ProbeSetup{"colour", {}, "a b Z Down Esc", " 12 tail"},
    ProbeSetup{"mono_with_mouse", mono(), "x y Esc", "", machine::PortFault::timeout,
          machine::PortFault::timeout},
    ProbeSetup{"page_two_printer_faults", page(2), "p b Esc", " 0", machine::PortFault::io_error,
          machine::PortFault::out_of_paper},
    ProbeSetup{"keys_run_out", {}, "q r", " 7"}),
    [](const testing::TestParamInfo<ProbeSetup>& info) { return std::string(info.param.name); });

// The comparison is only worth something if the probe did its work: a few facts of one run.
TEST(ProbeOnBothEngines, TheProbeReallyRan) {
    const RunOutcome x86 = run(ProbeSetup{"colour", {}, "a b Esc", " 12 tail"}, Engine::x86);
    EXPECT_EQ(x86.end, RunEnd::terminated) << x86.fault;
    EXPECT_EQ(x86.exit_code, 3);
    EXPECT_EQ(x86.row(0).substr(0, 20), "video 0003 0050 0000");
    EXPECT_EQ(x86.row(1).substr(0, 13), "tail  12 tail");
    EXPECT_EQ(x86.row(3).substr(0, 13), "far 5634 0034");
    EXPECT_EQ(x86.row(8).substr(0, 8), ">probe! ");
    EXPECT_EQ(x86.port_bytes[0], (std::vector<uint8_t>{'a', 'b'}));
    EXPECT_EQ(x86.bells, 1);
    EXPECT_EQ(x86.border, 3);
    EXPECT_EQ(x86.cursor_shape, 0x2000);
}

} // namespace
