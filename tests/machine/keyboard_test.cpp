/*
 * Tests the machine's BIOS keyboard: a fifteen-key ring, polls and blocking reads through
 * interrupt 16h, and the idle interrupt 28h. Most tests install a KeyScript as the key source,
 * which the machine asks for one step whenever the program waits with no key buffered. A spent
 * script, or no source at all, ends the run at such a wait, while a poll never does. Pauses and
 * mouse steps in a script act on the clock and the pointer, bad steps are refused at parse time,
 * and Ctrl-Break raises 1Bh.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "call.h"
#include "machine/key_names.h"
#include "machine/key_script.h"

namespace machine {
namespace {

using test::ah;
using test::call;

TEST(Keyboard, TheBufferHoldsFifteenKeysInOrder) {
    Machine m;
    for (uint16_t k = 1; k <= 15; ++k) EXPECT_TRUE(m.push_key(k));
    // push_key returns false once fifteen keys wait, and the sixteenth is not stored.
    EXPECT_FALSE(m.push_key(16));
    EXPECT_EQ(m.keys_waiting(), 15u);

    // Function 01h only peeks: ZF clear, and AX holding the first key, which stays for the reads
    // that follow.
    Regs peek = call(m, 0x16, ah(0x01));
    EXPECT_FALSE(peek.zero);
    EXPECT_EQ(peek.ax, 1);
    // Function 00h removes the keys in the order they were pushed.
    for (uint16_t k = 1; k <= 15; ++k) EXPECT_EQ(call(m, 0x16, ah(0x00)).ax, k);
    EXPECT_EQ(m.keys_waiting(), 0u);
    // The ring goes round: the slots freed take keys again.
    EXPECT_TRUE(m.push_key(0x1C0D));
    EXPECT_EQ(call(m, 0x16, ah(0x00)).ax, 0x1C0D);
}

TEST(Keyboard, APollOfAnEmptyBufferMovesTheClockOnAndFindsNothing) {
    Machine m;
    const uint64_t before = m.clock().elapsed_ticks();
    Regs r = call(m, 0x16, ah(0x01));
    EXPECT_TRUE(r.zero);
    // An empty poll moves the clock by exactly one tick, so a program spinning on 01h still sees
    // time pass.
    EXPECT_EQ(m.clock().elapsed_ticks(), before + 1);
    EXPECT_EQ(m.run_end(), RunEnd::running); // a poll never ends the run
}

TEST(Keyboard, AProgramThatOverwritesTheBufferPointersFindsItEmpty) {
    Machine m;
    m.push_key(0x011B);
    // Offset 1Ah of the BIOS data area holds the buffer head pointer, as on a PC; after a stray
    // value there, no keys count as waiting, and a later push still works.
    m.write16(bios_data_segment, 0x1A, 0x1234);
    EXPECT_EQ(m.keys_waiting(), 0u);
    EXPECT_TRUE(call(m, 0x16, ah(0x01)).zero);
    EXPECT_TRUE(m.push_key(0x011B));
    EXPECT_EQ(call(m, 0x16, ah(0x00)).ax, 0x011B);
}

TEST(KeyScript, GivesOneKeyPerWaitAndNothingToAPoll) {
    Machine m;
    KeyScript script("Down Enter Esc");
    m.set_key_source(&script);

    EXPECT_TRUE(call(m, 0x16, ah(0x01)).zero); // a drain of the keyboard swallows nothing
    Regs idle;
    // With the buffer empty, an idle call asks the script for one step, here the key Down.
    EXPECT_TRUE(m.interrupt(0x28, idle));
    EXPECT_EQ(m.keys_waiting(), 1u);
    EXPECT_TRUE(m.interrupt(0x28, idle)); // a key is waiting: the script is not asked
    EXPECT_EQ(m.keys_waiting(), 1u);
    EXPECT_EQ(call(m, 0x16, ah(0x00)).ax, 0x5000);
    EXPECT_EQ(call(m, 0x16, ah(0x00)).ax, 0x1C0D); // a blocking read takes the next one
    EXPECT_EQ(call(m, 0x16, ah(0x00)).ax, 0x011B);
    EXPECT_EQ(m.run_end(), RunEnd::running);
    // Each of the three keys was one step, and all are used.
    EXPECT_EQ(script.steps_left(), 0u);
}

TEST(KeyScript, AWaitForAKeyThatWillNotComeEndsTheRun) {
    struct Case {
        const char* name;
        uint8_t number;
        uint8_t function;
        bool with_script;
    };
    // Both kinds of wait end the run with keys_ran_out, whether the script was used up or no
    // source was set.
    const Case cases[] = {
        {"idle, script spent", 0x28, 0, true},
        {"blocking read, script spent", 0x16, 0x00, true},
        {"blocking read, no key source", 0x16, 0x00, false},
        {"idle, no key source", 0x28, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m;
        KeyScript script("A");
        if (c.with_script) {
            m.set_key_source(&script);
            Regs first = ah(0x00);
            // The script's only key is read first, so the wait below finds it spent.
            ASSERT_EQ(call(m, 0x16, first).ax, 0x1E41);
        }
        Regs r = ah(c.function);
        EXPECT_FALSE(m.interrupt(c.number, r));
        EXPECT_EQ(m.run_end(), RunEnd::keys_ran_out);
        // An ended run answers nothing more.
        Regs later = ah(0x0F);
        // Once ended, the machine returns false and leaves the registers alone, so AL keeps the 0
        // it was given.
        EXPECT_FALSE(m.interrupt(0x10, later));
        EXPECT_EQ(later.al(), 0);
    }
}

TEST(KeyScript, PausesLetTimePassAndActionsRunAtTheirWait) {
    Machine m({.mouse_present = true});
    KeyScript script;
    // The builder calls chain: key a, then 45 seconds of waits, then the mouse action, then Esc.
    script.key(0x1E61).pause_seconds(45).then([](Machine& mm) { mm.set_mouse(400, 100, 0); }).keys("Esc");
    m.set_key_source(&script);

    EXPECT_EQ(call(m, 0x16, ah(0x00)).ax, 0x1E61);
    const uint64_t start = m.clock().elapsed_ticks();
    int waits = 0;
    Regs r;
    while (m.keys_waiting() == 0 && m.interrupt(0x28, r)) ++waits;
    // 45 seconds are 820 ticks; each idle call moves the clock on by one tick.
    EXPECT_GE(m.clock().elapsed_ticks() - start, 820u);
    // The loop stops only once Esc is buffered, a wait or two after the pause ends, so the count
    // lands just above 820 rather than on it.
    EXPECT_LT(m.clock().elapsed_ticks() - start, 830u);
    Regs mouse;
    mouse.ax = 3;
    EXPECT_EQ(call(m, 0x33, mouse).cx, 400); // the action ran at the wait after the pause
    EXPECT_EQ(call(m, 0x16, ah(0x00)).ax, 0x011B);
    EXPECT_GT(waits, 800);
}

TEST(KeyScript, APauseInABlockingReadPassesToo) {
    Machine m;
    KeyScript script;
    script.pause_ticks(100).keys("x");
    m.set_key_source(&script);
    // A blocking read sits through the 100-tick pause itself, then returns x with scan code 2Dh.
    EXPECT_EQ(call(m, 0x16, ah(0x00)).ax, 0x2D78);
    EXPECT_GE(m.clock().elapsed_ticks(), 100u);
}

TEST(Keyboard, AKeySourceThatFailsEndsTheRunWithAFault) {
    struct Broken : KeySource {
        // The exception does not leave interrupt(): the run ends as a fault whose message carries
        // its text.
        bool supply(Machine&, KeyWait) override { throw std::runtime_error("terminal gone"); }
    } broken;
    Machine m;
    m.set_key_source(&broken);
    Regs r = ah(0x00);
    EXPECT_FALSE(m.interrupt(0x16, r));
    EXPECT_EQ(m.run_end(), RunEnd::fault);
    EXPECT_NE(m.fault_message().find("terminal gone"), std::string::npos);
}

// An unknown name is refused as such; a mouse or clock step whose numbers are missing, not
// plain decimal digits or out of range, with what they may be, and a click given numbers with
// its having none. The largest numbers are taken.
TEST(KeyScript, AnUnknownKeyNameOrAStepsNumbersAreRefused) {
    // A number too large for any integer type gets the same range message, not an overflow.
    const std::string mouse = "X,Y of Mouse:X,Y is a point of the driver's 640 x 200 grid, X from 0 to 639 and Y from 0 to 199";
    const std::string wait = "N of Wait:N is a number of seconds from 0 to 86400";
    const struct {
        const char* keys;
        std::string message;
    } cases[] = {
        {"Down Sideways", "unknown key name 'Sideways'"},
        {"Clicks", "unknown key name 'Clicks'"},
        {"Click:3", "key name 'Click:3': Click takes no numbers: it presses the left button where the pointer stands "
                    "and releases it at the next wait"},
        {"Wait", "unknown key name 'Wait'"},
        {"Mouse:640,10", "key name 'Mouse:640,10': " + mouse},
        {"Mouse:0,200", "key name 'Mouse:0,200': " + mouse},
        {"mouse:99999999999,0", "key name 'mouse:99999999999,0': " + mouse},
        {"Mouse:10", "key name 'Mouse:10': " + mouse},
        {"Mouse:1,2,3", "key name 'Mouse:1,2,3': " + mouse},
        {"Mouse:,5", "key name 'Mouse:,5': " + mouse},
        {"Mouse:+1,5", "key name 'Mouse:+1,5': " + mouse},
        {"Mouse:", "key name 'Mouse:': " + mouse},
        {"Wait:86401", "key name 'Wait:86401': " + wait},
        {"WAIT:4294967296", "key name 'WAIT:4294967296': " + wait},
        {"Wait:", "key name 'Wait:': " + wait},
        {"Wait:-1", "key name 'Wait:-1': " + wait},
        {"Wait:+5", "key name 'Wait:+5': " + wait},
        {"Wait:5s", "key name 'Wait:5s': " + wait},
        {"Wait:1.5", "key name 'Wait:1.5': " + wait},
    };
    for (const auto& c : cases) {
        try {
            KeyScript script{c.keys};
            ADD_FAILURE() << "accepted " << c.keys;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    // Step keywords ignore case and numbers may have leading zeros; the range ends 639,199 and
    // 86400 are accepted, each as a single step.
    for (const char* keys : {"Mouse:639,199", "MOUSE:000,0", "Wait:86400", "wait:007"})
        EXPECT_EQ(KeyScript(keys).steps_left(), 1u) << keys;
}

// The mouse and clock steps, one per wait of the program.
TEST(KeyScript, MouseAndClockSteps) {
    Machine m({.mouse_present = true});
    // Mouse moves the pointer at one wait, Click presses at the next and releases at the one
    // after, and wait:2 passes before x arrives.
    KeyScript script("Mouse:600,20 Click wait:2 x");
    m.set_key_source(&script);
    Regs r;
    const auto pointer = [&] {
        const Machine::Pointer p = m.mouse_latest();
        return std::tuple(p.x, p.y, p.buttons);
    };
    m.interrupt(0x28, r);
    EXPECT_EQ(pointer(), std::tuple(600, 20, 0));
    m.interrupt(0x28, r);
    EXPECT_EQ(pointer(), std::tuple(600, 20, 1)); // pressed at one wait
    m.interrupt(0x28, r);
    EXPECT_EQ(pointer(), std::tuple(600, 20, 0)); // released at the next
    const uint64_t start = m.clock().elapsed_ticks();
    while (m.keys_waiting() == 0) m.interrupt(0x28, r);
    // At about 18.2 ticks a second, two seconds are at least 37 ticks.
    EXPECT_GE(m.clock().elapsed_ticks() - start, 37u); // two seconds
    EXPECT_EQ(call(m, 0x16, ah(0x00)).ax, 0x2D78);
}

TEST(Keyboard, CtrlBreakRaisesTheBiosBreakInterruptAndLeavesItsCode) {
    Machine m;
    // Ctrl-Break comes back from 00h as AX 0000h and raises 1Bh once, without the repeat-call flag
    // that the DOS Ctrl-C path sets.
    KeyScript script("a Ctrl-Break");
    m.set_key_source(&script);
    EXPECT_EQ(call(m, 0x16, ah(0x00)).ax, 0x1E61);
    EXPECT_FALSE(m.take_raised());
    EXPECT_EQ(call(m, 0x16, ah(0x00)).ax, 0x0000);
    const auto raised = m.take_raised();
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->number, 0x1B);
    EXPECT_FALSE(raised->repeat_call);
    EXPECT_FALSE(m.take_raised());
}

} // namespace
} // namespace machine
