// A run in a child process: what a child that finishes hands over, and how one that does not
// finish ended, with the place of the code that it kept.
#include "players/child_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

using players::ChildEnd;
using players::ChildWork;

// More than a pipe holds at once, so that the parent must read while the child writes.
const std::string long_output(200'000, 'o');

TEST(ChildRun, HandsOverTheStatusAndWhatTheWorkWrote) {
    const ChildEnd end = players::run_in_child([](std::ostream& out, std::ostream& err, machine::CodePlace& place) {
        place = 0x0800052B;
        out << long_output;
        err << "a message\n";
        return 7;
    });
    EXPECT_TRUE(end.finished) << end.failure;
    EXPECT_EQ(end.status, 7);
    EXPECT_EQ(end.out, long_output);
    EXPECT_EQ(end.err, "a message\n");
    EXPECT_EQ(machine::describe_place(end.place), "0800:052B");
}

TEST(ChildRun, SaysHowAChildThatDidNotFinishEnded) {
    const struct {
        const char* what;
        ChildWork work;
        const char* failure;
        bool by_signal, out_of_time;
    } cases[] = {
        {"a crash", [](std::ostream&, std::ostream&, machine::CodePlace&) -> int { std::abort(); }, "SIGABRT", true,
         false},
        {"an exit before the end", [](std::ostream&, std::ostream&, machine::CodePlace&) -> int { _exit(3); },
         "exit status 3", false, false},
        {"no end in time",
         [](std::ostream&, std::ostream&, machine::CodePlace&) -> int {
             for (;;) pause();
         },
         "more than 100 ms", false, true},
    };
    for (const auto& c : cases) {
        const ChildEnd end = players::run_in_child(
            [&](std::ostream& out, std::ostream& err, machine::CodePlace& place) {
                place = 0xF0000040;
                out << "lost";
                return c.work(out, err, place);
            },
            std::chrono::milliseconds(100));
        EXPECT_FALSE(end.finished) << c.what;
        EXPECT_EQ(end.failure, c.failure) << c.what;
        EXPECT_EQ(end.by_signal, c.by_signal) << c.what;
        EXPECT_EQ(end.out_of_time, c.out_of_time) << c.what;
        EXPECT_EQ(end.out, "") << c.what;
        EXPECT_EQ(machine::describe_place(end.place), "F000:0040") << c.what;
    }
}

} // namespace
