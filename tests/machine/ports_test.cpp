#include <gtest/gtest.h>

#include "call.h"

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

} // namespace
} // namespace machine
