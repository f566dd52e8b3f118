// Start-up with the command-line line, the view and its keys, the quit prompt, the video modes.
#include "tests/roll/scenario.h"

namespace roll_test {
namespace {

using machine::RunEnd;

TEST_F(RollScenario, Smoke) {
    const RollRun run = run_scenario(build_roll(40), "", "Down");
    for (int r = 0; r < 25; ++r) std::printf("%s\n", run.row(r).c_str());
    EXPECT_EQ(run.counter(), 2);
}

} // namespace
} // namespace roll_test
