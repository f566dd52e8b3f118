// The byte sinks that a player gives the simulated PC's ports: a file, a print command; the
// blocks in which they write, counted through their write call, and a printout that is in its
// file by the time the program waits for a key.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <vector>

#include "players/port_sinks.h"
#include "tests/roll/scenario.h"
#include "tests/shared/in_folder.h"
#include "tests/shared/read_file.h"
#include "tests/shared/test_folder.h"

namespace players {
namespace {

using machine::Port;

class PortDestinations : public ::testing::Test {
protected:
    std::string read(const std::filesystem::path& p) { return test::read_text(p); }
    test::TestFolder folder{"port_sinks"};
    std::filesystem::path dir = folder.path();
};

// The write calls a sink makes: the size of each, in turn. Each goes to the system's write
// unless `answer` stands in for it.
struct Writes {
    std::vector<size_t> sizes;
    std::function<ssize_t(int fd, const void* data, size_t size)> answer;

    formats::WriteCall call() {
        return [this](int fd, const void* data, size_t size) {
            sizes.push_back(size);
            return answer ? answer(fd, data, size) : ::write(fd, data, size);
        };
    }
};

// `count` bytes that differ from their neighbours.
std::string printout(size_t count) {
    std::string bytes(count, 0);
    for (size_t i = 0; i < count; ++i) bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

void send(Port& port, const std::string& bytes) {
    for (char b : bytes) port.send(uint8_t(b), false);
}

TEST_F(PortDestinations, AFileIsAppendedTo) {
    const auto path = dir / "printer.txt";
    std::ofstream(path) << "old\n";
    Port port;
    port.send_to(open_file_sink(path.string()));
    for (char b : std::string("new\r\n")) port.send(uint8_t(b), false);
    port.close();
    EXPECT_EQ(read(path), "old\nnew\r\n");
    EXPECT_THROW(port.send_to(open_file_sink((dir / "no" / "such" / "dir").string())), std::runtime_error);
}

TEST_F(PortDestinations, ACommandReadsTheBytesWithoutAShell) {
    const ::test::InFolder in_folder(dir);
    Port port;
    port.send_to(start_command_sink("|dd status=none of=out$HOME;x"));
    for (char b : std::string("page\f")) port.send(uint8_t(b), true);
    port.close();
    EXPECT_EQ(read(dir / "out$HOME;x"), "page\f"); // the name reached dd as written, unexpanded
    EXPECT_EQ(port.destination_error(), "");
}

// The command's standard output and error go to the descriptors given (a player holds them
// while the terminal shows a publication).
TEST_F(PortDestinations, ACommandsOutputAndErrorGoWhereTheyAreSent) {
    const auto out_path = dir / "out.txt", err_path = dir / "err.txt";
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Port port;
    port.send_to(start_command_sink("tee /dev/stderr", out, err)); // the bytes on its output and on its error
    ::close(out);
    ::close(err);
    for (char b : std::string("page\f")) port.send(uint8_t(b), false);
    port.close();
    EXPECT_EQ(read(out_path), "page\f");
    EXPECT_EQ(read(err_path), "page\f");
}

TEST_F(PortDestinations, ACommandThatStopsReadingDoesNotEndThisProcess) {
    Port port;
    port.send_to(start_command_sink("true"));
    int sent = 0;
    while (port.destination_error().empty() && sent < 1 << 20) port.send(uint8_t(sent++), false);
    EXPECT_NE(port.destination_error().find("'true' took no more bytes"), std::string::npos);
    EXPECT_EQ(port.bytes().size(), size_t(sent)); // the kept copy is whole
    port.close();
}

TEST_F(PortDestinations, CommandFailuresAreNamed) {
    Port port;
    try {
        port.send_to(start_command_sink("|no-such-printer-command -d x"));
        FAIL() << "started";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'no-such-printer-command'"), std::string::npos) << e.what();
    }
    EXPECT_THROW(port.send_to(start_command_sink("  | ")), std::runtime_error);
    port.send_to(start_command_sink("false"));
    port.close();
    EXPECT_EQ(port.destination_error(), "the command 'false' ended with status 1");
}

// A sink writes nothing until the machine flushes it or its block is full, and then the whole
// block in one write: a printout of a few thousand bytes is one write, and the rest goes out as
// the port closes. So for a file, and for a command (cat, writing a file of its own).
TEST_F(PortDestinations, BytesGoOutInBlocksWhenFlushedOrFull) {
    constexpr size_t block = port_block_size;
    struct Case {
        size_t sent;
        bool flushed;
        std::vector<size_t> writes; // before the port closes
    };
    const Case cases[] = {
        {5356, false, {}},
        {5356, true, {5356}},
        {block - 1, false, {}},
        {block, false, {block}},
        {block, true, {block}}, // nothing left for the flush: no empty write
        {block + 10, true, {block, 10}},
        {2 * block + 1, false, {block, block}},
    };
    for (const bool command : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((command ? "command, " : "file, ") + std::to_string(c.sent) + (c.flushed ? " flushed" : ""));
            const auto path = dir / "printed.txt";
            std::filesystem::remove(path);
            Writes writes;
            Port port;
            if (command) {
                const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                port.send_to(start_command_sink("cat", out, -1, writes.call()));
                ::close(out);
            } else {
                port.send_to(open_file_sink(path.string(), writes.call()));
            }
            const std::string bytes = printout(c.sent);
            send(port, bytes);
            if (c.flushed) port.flush();
            EXPECT_EQ(writes.sizes, c.writes);
            const size_t written = std::accumulate(c.writes.begin(), c.writes.end(), size_t(0));
            if (!command) {
                EXPECT_EQ(read(path), bytes.substr(0, written));
            }
            port.close();
            EXPECT_EQ(read(path), bytes);
            EXPECT_EQ(std::accumulate(writes.sizes.begin(), writes.sizes.end(), size_t(0)), c.sent);
            EXPECT_LE(writes.sizes.size(), c.writes.size() + 1);
            EXPECT_EQ(port.destination_error(), "");
        }
    }
}

// A write that takes part of the block, or that a signal cuts short, is followed by another
// until the block is out.
TEST_F(PortDestinations, PartAndInterruptedWritesGoOnUntilTheBlockIsOut) {
    const auto path = dir / "printed.txt";
    Writes writes;
    bool interrupt = true;
    writes.answer = [&](int fd, const void* data, size_t size) -> ssize_t {
        interrupt = !interrupt;
        if (!interrupt) {
            errno = EINTR;
            return -1;
        }
        return ::write(fd, data, std::min<size_t>(size, 1000));
    };
    Port port;
    port.send_to(open_file_sink(path.string(), writes.call()));
    const std::string bytes = printout(4500);
    send(port, bytes);
    port.flush();
    EXPECT_EQ(read(path), bytes);
    EXPECT_EQ(writes.sizes, (std::vector<size_t>{4500, 4500, 3500, 3500, 2500, 2500, 1500, 1500, 500, 500}));
    port.close();
    EXPECT_EQ(port.destination_error(), "");
    EXPECT_EQ(writes.sizes.size(), 10u);
}

// A write that fails is named as before, as the block's write fails; the sink then writes
// nothing more, also not as it closes, while the port keeps every byte. A command that stops
// reading raises SIGPIPE, which is held while the block is written and taken off again.
TEST_F(PortDestinations, AFailedWriteIsNamedAndTheSinkTakesNothingMore) {
    struct Case {
        const char* name;
        bool command;
        int error;
        size_t written_first; // by a first write, before the one that fails
        const char* message;  // after the destination's name
    };
    const Case cases[] = {
        {"file size limit", false, EFBIG, 0, " took no more bytes: File too large"},
        {"file system full after part of the block", false, ENOSPC, 300, " took no more bytes: No space left on device"},
        {"command stopped reading", true, EPIPE, 0, " took no more bytes: Broken pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / (std::string(c.name) + ".txt");
        Writes writes;
        bool sigpipe_held = true;
        writes.answer = [&](int fd, const void* data, size_t) -> ssize_t {
            if (writes.sizes.size() == 1 && c.written_first > 0) return ::write(fd, data, c.written_first);
            if (c.error == EPIPE) {
                sigset_t mask;
                pthread_sigmask(SIG_BLOCK, nullptr, &mask);
                sigpipe_held = sigpipe_held && sigismember(&mask, SIGPIPE);
                std::raise(SIGPIPE); // as the write to a pipe that no one reads does
            }
            errno = c.error;
            return -1;
        };
        Port port;
        std::string name;
        if (c.command) {
            const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            port.send_to(start_command_sink("cat", out, -1, writes.call()));
            ::close(out);
            name = "the command 'cat'";
        } else {
            port.send_to(open_file_sink(path.string(), writes.call()));
            name = "the file " + path.string();
        }
        const std::string bytes = printout(2000);
        send(port, bytes);
        EXPECT_EQ(port.destination_error(), ""); // nothing written yet
        port.flush();
        EXPECT_EQ(port.destination_error(), name + c.message);
        const size_t calls = writes.sizes.size();
        EXPECT_EQ(calls, c.written_first > 0 ? 2u : 1u);
        send(port, printout(port_block_size + 1)); // a full block would be written
        port.flush();
        port.close();
        EXPECT_EQ(writes.sizes.size(), calls);
        EXPECT_EQ(port.destination_error(), name + c.message);
        EXPECT_EQ(port.bytes().size(), 2000 + port_block_size + 1);
        EXPECT_EQ(read(path), bytes.substr(0, c.written_first));
        EXPECT_TRUE(sigpipe_held);
        sigset_t pending;
        sigpending(&pending);
        EXPECT_FALSE(sigismember(&pending, SIGPIPE));
    }
}

// A small roll printed to a file, on both engines: when the program waits for a key, first in
// its PRINT ERROR box (the port timed out once 100 bytes were taken) and then in the view after
// the printout, every byte it printed is in the file, written in one block each time.
TEST_F(PortDestinations, EveryPrintedByteIsInTheFileWhenTheProgramWaitsForAKey) {
    using reader_test::Engine;
    const reader_test::Bytes roll = roll_test::build_roll(300);
    for (const Engine engine : {Engine::native, Engine::x86}) {
        const std::string engine_name = engine == Engine::native ? "native" : "x86";
        SCOPED_TRACE(engine_name);
        const auto path = dir / (engine_name + ".txt");
        Writes writes;
        std::vector<std::vector<size_t>> writes_at_waits;
        const auto file_holds_the_printout = [&](machine::Machine& pc) {
            const std::vector<uint8_t>& printed = pc.port(machine::PortId::lpt1).bytes();
            EXPECT_EQ(read(path), std::string(printed.begin(), printed.end()));
            writes_at_waits.push_back(writes.sizes);
        };
        reader_test::RunSetup setup;
        setup.keys.keys("P Enter").then(file_holds_the_printout).keys("Space").then(file_holds_the_printout);
        setup.prepare = [&](machine::Machine& pc) {
            machine::Port& port = pc.port(machine::PortId::lpt1);
            port.send_to(open_file_sink(path.string(), writes.call()));
            port.on_take = [&port](size_t taken) {
                if (taken == 100) port.set_fault(machine::PortFault::timeout, 3);
            };
        };
        const reader_test::ReaderRun run = reader_test::run_reader(engine, roll, setup, roll::start_roll);
        EXPECT_EQ(run.end, machine::RunEnd::keys_ran_out);
        const size_t printed = run.printed().size();
        EXPECT_GT(printed, 3000u);
        EXPECT_EQ(writes_at_waits,
                  (std::vector<std::vector<size_t>>{{100}, {100, printed - 100}})); // the box's wait, the view's
        EXPECT_EQ(writes.sizes.size(), 2u);
    }
}

} // namespace
} // namespace players
