#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "call.h"
#include "tests/in_folder.h"

namespace machine {
namespace {

using test::ah;
using test::call;

uint8_t send(Machine& m, uint8_t number, uint16_t port, uint8_t byte) {
    Regs r = ah(number == 0x17 ? 0x00 : 0x01, 0, 0, port);
    r.set_al(byte);
    return call(m, number, r).ah();
}

TEST(Ports, StatusScripts) {
    struct Case {
        const char* name;
        PortId port;
        PortFault fault;
        int times;
        std::vector<uint8_t> statuses; // of sending 'a', 'b', 'c' in turn
        std::string taken;
    };
    const Case cases[] = {
        {"printer ready", PortId::lpt1, PortFault::none, 0, {0x90, 0x90, 0x90}, "abc"},
        {"printer fails twice, then takes", PortId::lpt2, PortFault::timeout, 2, {0x01, 0x01, 0x90}, "c"},
        {"printer I/O error for good", PortId::lpt1, PortFault::io_error, -1, {0x08, 0x08, 0x08}, ""},
        {"printer out of paper takes the byte", PortId::lpt1, PortFault::out_of_paper, -1, {0x20, 0x20, 0x20}, "abc"},
        {"serial ready", PortId::com2, PortFault::none, 0, {0x60, 0x60, 0x60}, "abc"},
        {"serial time-out once", PortId::com1, PortFault::timeout, 1, {0x80, 0x60, 0x60}, "bc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m;
        m.port(c.port).set_fault(c.fault, c.times);
        const bool serial = c.port == PortId::com1 || c.port == PortId::com2;
        const uint16_t dx = serial ? uint16_t(c.port) - 2 : uint16_t(c.port);
        std::vector<uint8_t> statuses;
        for (char b : std::string("abc")) statuses.push_back(send(m, serial ? 0x14 : 0x17, dx, uint8_t(b)));
        EXPECT_EQ(statuses, c.statuses);
        const auto& taken = m.port(c.port).bytes();
        EXPECT_EQ(std::string(taken.begin(), taken.end()), c.taken);
        EXPECT_EQ(m.port(c.port).attempts(), 3);
        for (PortId other : {PortId::lpt1, PortId::lpt2, PortId::com1, PortId::com2})
            if (other != c.port) {
                EXPECT_TRUE(m.port(other).bytes().empty());
            }
    }
}

TEST(Ports, ATestCanPressAKeyWhileBytesGoOut) {
    Machine m;
    m.port(PortId::lpt1).on_take = [&](size_t taken) {
        if (taken == 2) m.push_key(0x011B);
    };
    send(m, 0x17, 0, 'a');
    EXPECT_TRUE(call(m, 0x16, ah(0x01)).zero);
    send(m, 0x17, 0, 'b');
    const Regs r = call(m, 0x16, ah(0x01));
    EXPECT_FALSE(r.zero);
    EXPECT_EQ(r.ax, 0x011B);
}

class PortDestinations : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("machine_ports_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir;
};

TEST_F(PortDestinations, AFileIsAppendedTo) {
    const auto path = dir / "printer.txt";
    std::ofstream(path) << "old\n";
    Port port;
    port.send_to_file(path.string());
    for (char b : std::string("new\r\n")) port.send(uint8_t(b), false);
    port.close();
    EXPECT_EQ(read(path), "old\nnew\r\n");
    EXPECT_THROW(port.send_to_file((dir / "no" / "such" / "dir").string()), std::runtime_error);
}

TEST_F(PortDestinations, ACommandReadsTheBytesWithoutAShell) {
    const ::test::InFolder in_folder(dir);
    Port port;
    port.send_to_command("|dd status=none of=out$HOME;x");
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
    port.send_to_command("tee /dev/stderr", out, err); // the bytes on its output and on its error
    ::close(out);
    ::close(err);
    for (char b : std::string("page\f")) port.send(uint8_t(b), false);
    port.close();
    EXPECT_EQ(read(out_path), "page\f");
    EXPECT_EQ(read(err_path), "page\f");
}

TEST_F(PortDestinations, ACommandThatStopsReadingDoesNotEndThisProcess) {
    Port port;
    port.send_to_command("true");
    int sent = 0;
    while (port.destination_error().empty() && sent < 1 << 20) port.send(uint8_t(sent++), false);
    EXPECT_NE(port.destination_error().find("'true' took no more bytes"), std::string::npos);
    EXPECT_EQ(port.bytes().size(), size_t(sent)); // the kept copy is whole
    port.close();
}

TEST_F(PortDestinations, CommandFailuresAreNamed) {
    Port port;
    try {
        port.send_to_command("|no-such-printer-command -d x");
        FAIL() << "started";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'no-such-printer-command'"), std::string::npos) << e.what();
    }
    EXPECT_THROW(port.send_to_command("  | "), std::runtime_error);
    port.send_to_command("false");
    port.close();
    EXPECT_EQ(port.destination_error(), "the command 'false' ended with status 1");
}

} // namespace
} // namespace machine
