#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

// A sink that holds every byte back until it is flushed, as the players' sinks do below a
// full block.
class HoldingSink : public ByteSink {
public:
    explicit HoldingSink(std::string& passed) : passed_(passed) {}
    std::string take(uint8_t byte) override {
        held_ += char(byte);
        return {};
    }
    std::string flush() override {
        passed_ += held_;
        held_.clear();
        return {};
    }
    std::string finish() override { return flush(); }

private:
    std::string held_;
    std::string& passed_;
};

// Notes what the sink had passed on each time it is asked for a key; a wait gets a key.
class WatchingKeys : public KeySource {
public:
    explicit WatchingKeys(const std::string& passed) : passed_(passed) {}
    bool supply(Machine& m, KeyWait how) override {
        seen += (how == KeyWait::poll ? "poll:" : "wait:") + passed_ + " ";
        if (how == KeyWait::blocking) m.push_key(0x1C0D);
        return true;
    }
    std::string seen;

private:
    const std::string& passed_;
};

// The program prints "abc" on LPT1, then does one thing: what it printed is passed on before the
// key source is asked to wait, and when the run ends, but not for a poll, which a printout makes
// after every byte.
TEST(Ports, WhatWasPrintedIsPassedOnWhenTheProgramWaitsOrTheRunEnds) {
    struct Case {
        const char* name;
        std::function<void(Machine&)> then;
        const char* seen;   // by the key source
        const char* passed; // afterwards
    };
    const Case cases[] = {
        {"poll 01h", [](Machine& m) { call(m, 0x16, ah(0x01)); }, "poll: ", ""},
        {"poll 11h", [](Machine& m) { call(m, 0x16, ah(0x11)); }, "poll: ", ""},
        {"wait 00h", [](Machine& m) { call(m, 0x16, ah(0x00)); }, "wait:abc ", "abc"},
        {"wait 10h", [](Machine& m) { call(m, 0x16, ah(0x10)); }, "wait:abc ", "abc"},
        {"a key waiting is no wait",
         [](Machine& m) {
             m.push_key(0x011B);
             call(m, 0x16, ah(0x00));
         },
         "", ""},
        {"idle 28h", [](Machine& m) { call(m, 0x28, {}); }, "wait:abc ", "abc"},
        {"terminated", [](Machine& m) { call(m, 0x21, ah(0x4C)); }, "", "abc"},
        {"fault", [](Machine& m) { m.end_with_fault("the engine met something"); }, "", "abc"},
        {"stopped", [](Machine& m) { m.stop(); }, "", "abc"},
        {"keys ran out",
         [](Machine& m) {
             m.set_key_source(nullptr);
             call(m, 0x16, ah(0x00));
         },
         "", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string passed; // outlives the machine, whose sink finishes into it
        Machine m;
        m.port(PortId::lpt1).send_to(std::make_unique<HoldingSink>(passed));
        WatchingKeys keys(passed);
        m.set_key_source(&keys);
        for (char b : std::string("abc")) send(m, 0x17, 0, uint8_t(b));
        c.then(m);
        EXPECT_EQ(keys.seen, c.seen);
        EXPECT_EQ(passed, c.passed);
    }
}

// A sink whose flush fails: the port keeps the first error, as it does for one that fails to
// take a byte.
TEST(Ports, AFailedFlushIsTheDestinationsErrorAndTheFirstStays) {
    class FailingSink : public ByteSink {
    public:
        std::string take(uint8_t) override { return {}; }
        std::string flush() override { return "flush " + std::to_string(++flushes); }
        std::string finish() override { return "finish"; }
        int flushes = 0;
    };
    Port port;
    port.send_to(std::make_unique<FailingSink>());
    port.flush();
    port.flush();
    port.close();
    EXPECT_EQ(port.destination_error(), "flush 1");
}

} // namespace
} // namespace machine
