// The key statement: discarding typed-ahead keys, waits with and without a time-out on the DOS
// clock, the key or character it leaves in A, and the mouse as keys.
#include "diskintro/intro_state.h"
#include "tests/diskintro/scenario.h"

namespace intro_test {
namespace {

namespace field = diskintro::field;
using machine::RunEnd;

std::string time_of(const IntroRun& run) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", run.variable('O'), run.variable('N'), run.variable('M'));
    return text;
}

// A value of 0 empties the keyboard buffer: G takes the last key's scan code; A and the kept
// time-out stay.
TEST(KeyStatement, ZeroDiscardsTypedAheadKeys) {
    for (const char* discard : {"AA0", "AA256"}) {
        RunSetup setup;
        setup.prepare = [](machine::Machine& m) {
            for (const uint16_t key : {0x1E61, 0x3062, 0x2E63}) m.push_key(key);
        };
        const IntroRun run = run_intro(intro_file(compiled({"AA7", discard, "Q"})), setup);
        EXPECT_EQ(run.end, RunEnd::terminated) << discard;
        EXPECT_EQ(run.variable('G'), 0x2E) << discard;
        EXPECT_EQ(run.variable('A'), 0x1E) << discard; // from the wait before
        EXPECT_EQ(run.field(field::key_timeout_seconds), 7) << discard;
        EXPECT_EQ(run.pc->keys_waiting(), 0u) << discard;
        EXPECT_EQ(time_of(run), "09:00:00") << discard;
    }
}

// Time-outs in seconds, kept from one statement to the next; the time at the end of the wait.
TEST(KeyStatement, WaitsForItsTimeOut) {
    const struct {
        std::vector<std::string> script;
        std::optional<machine::Clock::DateTime> start;
        const char* ends_at;
    } cases[] = {
        {{"AA45"}, {}, "09:00:45"},
        {{"AA45", "AA+5"}, {}, "09:01:35"},                 // 45 seconds, then 50
        {{"AA300"}, {}, "09:00:44"},                        // 300 modulo 256
        {{"AA100"}, machine::Clock::DateTime{1995, 6, 1, 0, 10, 0, 30, 0}, "10:02:10"},
        {{"AA45"}, machine::Clock::DateTime{1995, 6, 1, 0, 23, 59, 30, 0}, "00:00:15"}, // past midnight
        {{"AA1"}, machine::Clock::DateTime{1995, 6, 1, 0, 23, 59, 59, 50}, "00:00:00"},
        // Due after the clock's last reading of the day (23:59:59.94): met at midnight.
        {{"AA45"}, machine::Clock::DateTime{1995, 6, 1, 0, 23, 59, 14, 96}, "00:00:00"},
    };
    for (const auto& c : cases) {
        Bytes script;
        for (const std::string& s : c.script) script.insert(script.end(), s.begin(), s.end() + 1);
        const Bytes q = compiled({"Q"});
        script.insert(script.end(), q.begin(), q.end());
        const IntroRun run = run_intro(intro_file(script), RunSetup{machine::KeyScript("Wait:1000"), {.clock_start = c.start}, {}, true});
        EXPECT_EQ(run.end, RunEnd::terminated) << c.ends_at;
        EXPECT_EQ(time_of(run), c.ends_at);
        EXPECT_EQ(run.exit_code(), 0) << c.ends_at;
    }
    // No value: no time-out, and the kept time-out becomes 0, so that +5 waits 5 seconds.
    const IntroRun run = run_intro({"AA45", "AA", "AA+5", "Q"}, "Wait:60 Esc Wait:60");
    EXPECT_EQ(time_of(run), "09:01:05");
    EXPECT_EQ(run.variable('G'), 0x01);
    EXPECT_EQ(run.exit_code(), 0);
}

// Kind A leaves the scan code in A, kind B the character folded to upper case (ASCII letters
// only: é stays 82h).
TEST(KeyStatement, LeavesTheScanCodeOrTheCharacter) {
    const struct {
        const char* statement;
        const char* keys;
        uint8_t a;
    } cases[] = {
        {"AA", "Esc", 0x01},        {"AB", "q", 'Q'},      {"AB5", "Wait:10", 0},
        {"AB", "Wait:1 Click", 0x0D}, {"AB", "Mouse:600,100", 0}, {"AA", "Wait:1 Click", 0x1C},
        {"AX", "Enter", 0x1C},      {"AB", "Ctrl-C n", 'N'},
        // A character of the PC's set beyond ASCII comes as its byte, without a scan code.
        {"AB", "\xC3\xA9", 0x82}, {"AB", "\xC2\xA3", 0x9C}, {"AA", "\xC3\xA9", 0},
    };
    for (const auto& c : cases) {
        const IntroRun run = run_intro({c.statement, "Q"}, c.keys, {.mouse_present = true});
        EXPECT_EQ(run.end, RunEnd::terminated) << c.statement << " " << c.keys;
        EXPECT_EQ(run.exit_code(), c.a) << c.statement << " " << c.keys;
    }
}

// The pointer pushed to a side gives one arrow and jumps back to the middle of that axis; X is
// judged before Y. Without a driver the mouse is never asked.
TEST(KeyStatement, MouseMovesAreArrowKeys) {
    const struct {
        const char* keys;
        uint8_t a;
        uint16_t x, y;
    } cases[] = {
        {"Mouse:400,150", 0x4D, 319, 150}, {"Mouse:380,100", 0x4D, 319, 100}, {"Mouse:200,10", 0x4B, 319, 10},
        {"Mouse:220,100", 0x4B, 319, 100}, {"Mouse:300,79", 0x48, 300, 100},  {"Mouse:300,116", 0x50, 300, 100},
        {"Mouse:300,115 Esc", 0x01, 300, 115}, // inside the middle: no event
    };
    for (const auto& c : cases) {
        const IntroRun run = run_intro({"AA", "Q"}, c.keys, {.mouse_present = true});
        EXPECT_EQ(run.exit_code(), c.a) << c.keys;
        EXPECT_EQ(run.pc->mouse().x, c.x) << c.keys;
        EXPECT_EQ(run.pc->mouse().y, c.y) << c.keys;
    }
    const IntroRun without = run_intro({"AA", "Q"}, "Mouse:600,100 Click Esc");
    EXPECT_EQ(without.exit_code(), 0x01);
}

// A press gives one Enter however long the button is held; it counts again once a poll has seen
// the button up.
TEST(KeyStatement, HoldingTheButtonGivesOneEnter) {
    const auto press = [](machine::Machine& m) { m.set_mouse(m.mouse().x, m.mouse().y, 1); };
    const auto release = [](machine::Machine& m) { m.set_mouse(m.mouse().x, m.mouse().y, 0); };
    RunSetup setup;
    setup.options.mouse_present = true;
    setup.keys.keys("Wait:1").then(press).keys("Wait:1 x").then(release).keys("Wait:1").then(press);
    const std::string show = "NA,0,\xF6\xF8" "A";
    const IntroRun run = run_intro(intro_file(compiled({"AA", "NA0,0,\xF6\xF8" "A", "AA", show, "AA", show, "Q"})), setup);
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(run.row(0).substr(0, 1), "\x1C");
    EXPECT_EQ(run.row(1).substr(0, 1), "\x2D");
    EXPECT_EQ(run.row(2).substr(0, 1), "\x1C");
}

} // namespace
} // namespace intro_test
