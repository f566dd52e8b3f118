// The byte sinks that a player gives the simulated PC's ports: a file, a print command.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "players/port_sinks.h"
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

} // namespace
} // namespace players
