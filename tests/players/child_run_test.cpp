// A run in a child process: what a child that finishes hands over, and how one that does not
// finish ended, with the place of the code that it kept.
#include "players/child_run.h"
#include "players/run_report.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using players::ChildEnd;
using players::ChildWork;

TEST(ChildRun, HandsOverWhatTheWorkReturned) {
    // More than a pipe holds at once, so that the parent must read while the child writes.
    const std::string long_report(200'000, 'r');
    const ChildEnd end = players::run_in_child([&](machine::CodePlace& place) {
        place = 0x0800052B;
        return long_report;
    });
    EXPECT_TRUE(end.finished) << end.failure;
    EXPECT_EQ(end.handed_over, long_report);
    EXPECT_EQ(machine::describe_place(end.place), "0800:052B");
}

TEST(ChildRun, SaysHowAChildThatDidNotFinishEnded) {
    using std::chrono::milliseconds;
    const struct {
        const char* what;
        ChildWork work;
        std::optional<milliseconds> time_limit;
        const char* failure;
        bool by_signal, out_of_time;
        const char* errors; // what it wrote to standard error, held back
    } cases[] = {
        {"a crash", [](machine::CodePlace&) -> std::string { std::abort(); }, {}, "SIGABRT", true, false, ""},
        {"an exit before the end",
         [](machine::CodePlace&) -> std::string {
             std::fputs("a library's own line\n", stderr);
             _exit(3);
         },
         {}, "exit status 3", false, false, "a library's own line\n"},
        {"an exception", [](machine::CodePlace&) -> std::string { throw std::runtime_error("no memory"); }, {},
         "exit status 70", false, false, "no memory\n"},
        // A child that never ends by itself, so that only the limit ends it, however slow the
        // machine.
        {"no end in time",
         [](machine::CodePlace&) -> std::string {
             for (;;) pause();
         },
         milliseconds(100), "more than 100 ms", false, true, ""},
    };
    for (const auto& c : cases) {
        const ChildEnd end = players::run_in_child(
            [&](machine::CodePlace& place) {
                place = 0xF0000040;
                return c.work(place);
            },
            c.time_limit);
        EXPECT_FALSE(end.finished) << c.what;
        EXPECT_EQ(end.failure, c.failure) << c.what;
        EXPECT_EQ(end.by_signal, c.by_signal) << c.what;
        EXPECT_EQ(end.out_of_time, c.out_of_time) << c.what;
        EXPECT_EQ(end.handed_over, "") << c.what;
        EXPECT_EQ(end.errors, c.errors) << c.what;
        // A child ended at the limit may not have come as far as keeping its place.
        if (!c.out_of_time) {
            EXPECT_EQ(machine::describe_place(end.place), "F000:0040") << c.what;
        }
    }
}

// What the player says of a child that handed nothing over: the emulator is named only for a
// child that a fault's signal ended; one that ended with an exit status ended in the player's
// own code, and one that another signal ended was ended from outside.
TEST(ChildRun, ThePlayerBlamesTheEmulatorOnlyForAChildEndedByAFaultsSignal) {
    const struct {
        ChildWork work;
        const char* message;
    } cases[] = {
        {[](machine::CodePlace&) -> std::string { std::abort(); },
         "the file's code failed on the x86 engine: the emulator itself failed (SIGABRT) in or right after the code "
         "from F000:0040"},
        {[](machine::CodePlace&) -> std::string {
             std::raise(SIGTRAP);
             return "";
         },
         "the file's code failed on the x86 engine: the emulator itself failed (SIGTRAP) in or right after the code "
         "from F000:0040"},
        {[](machine::CodePlace&) -> std::string {
             std::raise(SIGTERM);
             return "";
         },
         "the x86 engine's process was ended from outside by SIGTERM"},
        {[](machine::CodePlace&) -> std::string {
             std::raise(SIGKILL);
             return "";
         },
         "the x86 engine's process was ended from outside by SIGKILL, perhaps by the system because memory ran out"},
        {[](machine::CodePlace&) -> std::string { throw std::runtime_error("no memory"); },
         "the run on the x86 engine failed: its child process ended with exit status 70 in or right after the file's "
         "code from F000:0040"},
    };
    for (const auto& c : cases) {
        const ChildEnd end = players::run_in_child([&](machine::CodePlace& place) {
            place = 0xF0000040;
            return c.work(place);
        });
        EXPECT_EQ(players::failed_child_message(end), c.message);
    }
}

// A signal sent to the process that waits for the child reaches the child, and then ends the
// waiting process too, as it would have without a child.
TEST(ChildRun, ASignalSentToTheWaitingProcessEndsTheChildAndThenIt) {
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    const pid_t player = fork();
    if (player == 0) {
        players::run_in_child([&](machine::CodePlace&) -> std::string {
            [[maybe_unused]] const ssize_t n = write(started[1], "x", 1);
            for (;;) pause();
        });
        _exit(0); // not reached: the signal ends the process
    }
    char byte = 0;
    ASSERT_EQ(read(started[0], &byte, 1), 1); // the signal waits until the handlers are in place
    kill(player, SIGUSR1);
    int status = 0;
    ASSERT_EQ(waitpid(player, &status, 0), player);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGUSR1) << status;
    close(started[0]);
    close(started[1]);
}

// A child that stops stops the waiting process too, also when it stops after it closed what it
// hands over through (while the waiting process no longer reads but waits for its end); once
// the waiting process is continued, so is the child, which then finishes.
TEST(ChildRun, AChildThatStopsStopsTheWaitingProcessUntilItIsContinued) {
    const pid_t player = fork();
    if (player == 0) {
        const ChildEnd end = players::run_in_child([](machine::CodePlace&) -> std::string {
            for (int fd = 3; fd < 1024; ++fd) close(fd); // among them the way to the parent
            raise(SIGSTOP);
            return "";
        });
        _exit(end.finished ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(player, &status, WUNTRACED), player);
    ASSERT_TRUE(WIFSTOPPED(status)) << status;
    kill(player, SIGCONT);
    ASSERT_EQ(waitpid(player, &status, 0), player);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
