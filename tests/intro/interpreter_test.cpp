// The interpreter and the start-up and exit around it.
#include "diskintro/intro_state.h"
#include "tests/intro/scenario.h"

namespace intro_test {
namespace {

namespace field = diskintro::field;

TEST(Interpreter, Smoke) {
    const IntroRun run = run_intro({"=B", "NA6,0,Hello", "5A,+0,!", "Q", "QUIT"});
    EXPECT_EQ(run.end, machine::RunEnd::terminated) << run.pc->fault_message();
    EXPECT_EQ(run.row(6).substr(0, 6), "!ello ");
}

} // namespace
} // namespace intro_test
