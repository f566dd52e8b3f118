// The sample introduction as the build writes it, from start to end, on both engines.
#include "diskintro/intro_state.h"
#include "formats/intro_check.h"
#include "tests/diskintro/sample_file.h"

#include <algorithm>

namespace intro_test {
namespace {

namespace field = diskintro::field;
using machine::RunEnd;

const std::string closing = "From Moorquill Disks, 8 Kiln Yard, Fenby Cross, Westmarch 407";

// A run that ends while the script waits (its keys ran out) ends with the program's handlers in
// place: their addresses differ between the engines.
IntroRun run_sample(std::string_view keys, machine::MachineOptions options = {},
                    std::function<void(machine::Machine&)> prepare = {}, bool ends = true) {
    options.mouse_present = true;
    return run_intro(sample_file(), RunSetup{machine::KeyScript(keys), options, prepare, ends});
}

TEST(SampleScript, IsTheCompiledScriptOfTheDisk) {
    const Bytes script = sample_script();
    EXPECT_EQ(script.size(), 2572u);
    EXPECT_EQ(std::count(script.begin(), script.end(), 0), 41);
    EXPECT_EQ(formats::check_intro_file(sample_file()), "");
}

// The ways through the two screens, and the exit code that each leaves: the scan code of what
// ended the catalogue.
TEST(SampleScript, EndsWithTheKeyThatClosedTheCatalogue) {
    const struct {
        const char* keys;
        uint8_t exit_code;
    } cases[] = {
        {"Wait:46 Space", 0x39}, // no key for 45 seconds on the notice
        {"Space Space", 0x39},
        {"Enter Enter", 0x1C},
        {"Space Esc", 0x01},
        {"Space Wait:1 Click", 0x1C}, // a click on the catalogue
        {"Space Click", 0x1C},        // at once: the program sees the button up first
        {"Space Mouse:600,100", 0x4D},
    };
    for (const auto& c : cases) {
        const IntroRun run = run_sample(c.keys);
        ASSERT_EQ(run.end, RunEnd::terminated) << c.keys << ": " << run.pc->fault_message();
        EXPECT_EQ(run.exit_code(), c.exit_code) << c.keys;
        EXPECT_EQ(run.row(1), std::string(8, ' ') + closing + std::string(11, ' ')) << c.keys;
        EXPECT_EQ(run.row(5), std::string(80, ' ')) << c.keys;
        EXPECT_EQ(run.pc->cursor_pos(0), 0x0300) << c.keys;
        EXPECT_EQ(run.pc->cursor_shape(), 0x0607) << c.keys;
        EXPECT_EQ(run.output(), "") << c.keys;
    }
}

TEST(SampleScript, LeavesItsVariablesTheVectorsAndTheCursorAsTheScriptSays) {
    const IntroRun run = run_sample("Space Space");
    const struct {
        uint8_t variable;
        uint16_t value;
    } values[] = {{'B', 1}, {'C', 8}, {'D', 1}, {'E', 69}, {'F', 3}, {'I', 0x17}, {'J', 0x40}, {'A', 0x39}, {'G', 0x39}};
    for (const auto& v : values) EXPECT_EQ(run.variable(v.variable), v.value) << v.variable;
    EXPECT_EQ(run.field(field::key_timeout_seconds), 0);
    for (const uint8_t vector : {0x1B, 0x21, 0x23, 0x24})
        EXPECT_EQ(run.vector(vector), uint32_t(0xF000) << 16 | vector * 4) << int(vector);
    EXPECT_EQ(run.pc->current_process(), run.pc->program_segment());
}

// Keys typed while the notice is drawn are thrown away: they do not skip the 45-second wait.
TEST(SampleScript, KeysTypedAheadDoNotEndAWait) {
    const IntroRun run = run_sample("Enter Esc", {}, [](machine::Machine& m) { m.push_key(0x2D78); });
    EXPECT_EQ(run.exit_code(), 0x01);
    EXPECT_EQ(run.variable('G'), 0x01);
}

TEST(SampleScript, ShowsTheNoticeAndTheCatalogueInTheirFrames) {
    // The run ends while the catalogue waits for its key: the keys run out.
    IntroRun run = run_sample("Space", {}, {}, false);
    EXPECT_EQ(run.end, RunEnd::keys_ran_out);
    EXPECT_EQ(run.row(5), std::string(78, '\xB2') + "  ");
    EXPECT_EQ(run.row(7).substr(0, 20), "\xB2 #101  GUIDE     Ho");
    EXPECT_EQ(run.row(10).substr(0, 20), "\xB2 #102  README    Re");
    EXPECT_EQ(run.row(20), std::string(78, '\xB2') + "  ");
    EXPECT_EQ(run.attr(7, 0), 0x17);
    EXPECT_EQ(run.attr(7, 78), 0x07);
    EXPECT_EQ(run.pc->cursor_shape(), 0x2000); // hidden while the script runs

    run = run_sample("", {}, {}, false);
    EXPECT_EQ(run.row(6), std::string(78, '\xDB') + "  ");
    EXPECT_EQ(run.row(16), "\xDB For a short list of this disks contents, wait 45 sec. OR press any key -   \xDB  ");
    EXPECT_EQ(run.row(19), std::string(80, ' '));
}

// Ctrl-C on either screen asks whether to end the program; Y ends it with A as it stands: 0 on
// the notice, the result of the notice's wait on the catalogue.
TEST(SampleScript, CtrlCAnsweredYesEndsTheProgramOnEitherScreen) {
    IntroRun run = run_sample("Ctrl-C y");
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(run.exit_code(), 0);
    EXPECT_EQ(run.output(), "\r\n\aTerminate job (Y/N)?");
    EXPECT_EQ(run.row(1).substr(0, 21), "Terminate job (Y/N)? ");
    EXPECT_EQ(run.row(6), std::string(78, '\xDB') + "  "); // the notice stays
    EXPECT_EQ(run.pc->bell_count(), 1);
    EXPECT_EQ(run.pc->cursor_pos(0), 0x0114);
    EXPECT_EQ(run.pc->cursor_shape(), 0x0607);

    run = run_sample("Enter Ctrl-C Y");
    EXPECT_EQ(run.exit_code(), 0x1C);
    EXPECT_EQ(run.row(5), std::string(78, '\xB2') + "  ");
}

TEST(SampleScript, RunsTheSameOnAMonochromeScreen) {
    const IntroRun run = run_sample("Space Esc", {.mono = true});
    EXPECT_EQ(run.exit_code(), 0x01);
    EXPECT_EQ(run.row(1), std::string(8, ' ') + closing + std::string(11, ' '));
    EXPECT_EQ(run.pc->read8(0xB000, 2 * 80 + 16), 'F');
    EXPECT_EQ(run.pc->cursor_shape(), 0x0B0C); // lines 11-12
    EXPECT_EQ(run.pc->cursor_pos(0), 0x0300);
}

} // namespace
} // namespace intro_test
