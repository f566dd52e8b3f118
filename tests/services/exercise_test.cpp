// The exercise, run natively and on the x86 engine with the same book and keys, must leave the
// same screen, cursor, printer bytes, bells and exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/book_settings.h"
#include "machine/key_script.h"
#include "machine/x86_engine.h"
#include "pc/host/native_run.h"
#include "tests/services/exercise.h"
#include "tests/shared/read_file.h"
#include "tests/shared/run_outcome.h"
#include "tests/shared/x86_test_options.h"
#include "tools/book_build.h"

namespace services_test {
namespace {

using engine_test::outcome_of;
using engine_test::RunOutcome;
using machine::PortFault;
using machine::PortId;

// The exercise's code as the builder places it: everything of the image behind the settings.
std::vector<uint8_t> exercise_code() {
    // The image is loaded at offset 0x100, so a settings offset minus 0x100 is its position in the
    // file; an image no longer than that gives no code.
    const std::vector<uint8_t> image = test::read_file(EXERCISE_IMAGE);
    const size_t settings_end = book::book_settings_end - 0x0100;
    if (image.size() <= settings_end) return {};
    return {image.begin() + settings_end, image.end()};
}

// A chapter of 30 lines with every kind of markup; the four lines after the first "A hash"
// break the limits of the format on purpose.
tools::BookDescription exercise_book(uint16_t screen_shift) {
    tools::BookDescription book;
    book.title = "#BServices#0 at work";
    book.options.screen_shift = screen_shift;
    tools::BookChapter chapter;
    chapter.title = "Markup";
    const std::vector<std::string> lines = {
        "",
        "\tA paragraph with #Bbright#1 words, #5colour five#1 and #Fblinking#1 ones.",
        "Runs:\xE3three\xE0" "8eight\xE0:ten.",
        "Tildes: ~1Ewhite on blue~17, ~G1 not a code, ~1G neither, and one at the end ~",
        "Hashes: ## #x #\xE5 #~ and #b#f lower case.",
        "A hash before the end #",
        "A run before the end \xE0",
        std::string(77, 'w'),
        std::string(78, 'x'),
        "\xE0\x7F" "far too many blanks",
    };
    chapter.lines = lines;
    for (int i = int(lines.size()); i < 30; ++i) chapter.lines.push_back("Line " + std::to_string(i + 1));
    chapter.source_lines.assign(chapter.lines.size(), 1);
    book.chapters.push_back(chapter);
    return book;
}

struct Scenario {
    const char* name;
    const char* keys;
    uint16_t screen_shift = 0;
    uint16_t print_port = 0;
    // Given to the machine's port together with fault_times; none leaves the port working.
    PortFault fault = PortFault::none;
    int fault_times = 0;
};

// Lets gtest print a scenario by its name.
void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }

enum class Engine { native, x86 };

RunOutcome run(const Scenario& s, Engine engine) {
    machine::Machine m;
    m.load(tools::build_book_file(exercise_book(s.screen_shift), exercise_code()), "");
    // The same number chooses the settings' printer port and the machine port that gets the fault.
    m.write16(m.program_segment(), book::field::print_port.offset, s.print_port);
    m.port(PortId(s.print_port)).set_fault(s.fault, s.fault_times);
    machine::KeyScript keys(s.keys);
    // The machine keeps a pointer to keys, which lives until this function returns, after the run
    // has ended.
    m.set_key_source(&keys);
    // The native run calls the host build of run_exercise against the machine; the x86 run
    // executes the image's own code.
    if (engine == Engine::native)
        pc::host::run_native(m, run_exercise);
    else
        machine::run_x86(m, engine_test::x86_test_options());
    return outcome_of(m);
}

// The fields are name, keys, screen shift, print port, fault and how many times it happens.
const Scenario scenarios[] = {
    {"scrolled", "Down Down Down Up"},
    {"scrolled_to_the_end_shifted", "PgDn Down Down Down Down Down Down Down Down Down", 8},
    {"box", "Down x"},
    {"printed", "p"},
    {"printer_retried_then_aborted", "p Enter a", 0, 0, PortFault::timeout, 7},
    {"serial_printer_stopped_by_esc", "p Enter Esc", 0, 2, PortFault::timeout, 2},
    {"ended", "Down p Esc"},
};

class ExerciseOnBothEngines : public testing::TestWithParam<Scenario> {};

TEST_P(ExerciseOnBothEngines, LeaveTheSameOutcome) {
    const RunOutcome native = run(GetParam(), Engine::native);
    const RunOutcome x86 = run(GetParam(), Engine::x86);
    // The whole outcome is compared, and both outcomes are printed when they differ.
    EXPECT_EQ(native, x86) << "native:\n" << native << "x86:\n" << x86;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ExerciseOnBothEngines, testing::ValuesIn(scenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// The comparison is only worth something if the exercise did its work.
TEST(ExerciseOnBothEngines, TheExerciseReallyRan) {
    // scenarios[3] is "printed", which presses only p.
    const RunOutcome x86 = run(scenarios[3], Engine::x86);
    EXPECT_EQ(x86.end, machine::RunEnd::keys_ran_out) << x86.fault;
    // The corner and line bytes frame the title, and the #B and #0 codes take up no cells.
    EXPECT_EQ(x86.row(0).substr(0, 25), "\xDA\xC4Services at work\xC4\xC4\xC4\xC4\xC4\xC4\xC4");
    // The chapter's third line is on row 3; its run bytes become three, eight and ten blanks in
    // the expected row.
    EXPECT_EQ(x86.row(3).substr(0, 41), "\xB3Runs:   three        eight          ten.");
    // Both border cells of row 23 hold 0x1F, the down mark, because the 30 lines do not fit the
    // window.
    EXPECT_EQ(x86.row(23), "\x1F" + std::string(78, ' ') + "\x1F");
    const std::string paper(x86.port_bytes[0].begin(), x86.port_bytes[0].end());
    // The margin blank comes before each printed line; the empty first line is followed directly
    // by CR LF, and the tab of the second line comes out as '_'.
    EXPECT_EQ(paper.substr(0, 12), " \r\n _A parag");
    // A lone '#' or run byte at the end of a line prints nothing.
    EXPECT_NE(paper.find(" A hash before the end \r\n A run before the end \r\n"), std::string::npos);
}

} // namespace
} // namespace services_test
