/*
 * Tests the printer services on the simulated ports. It covers how a marked line becomes paper
 * bytes, the margin and line end with their line counter, the print_stop flag that Esc sets, the
 * PRINTING box, and the error box with its retry or abort keys. Port bytes are read back as
 * strings, and on_take callbacks push keys while output goes out.
 */
#include <string>
#include <vector>

#include "book/book_settings.h"
#include "machine/key_script.h"
#include "services/printer.h"
#include "tests/services/fixture.h"

namespace services_test {
namespace {

using namespace std::string_literals;
using book::field::print_stop;
using machine::PortFault;
using machine::PortId;

class Printer : public ServicesTest {
protected:
    // Every byte the port has accepted so far, in order.
    std::string taken(PortId id = PortId::lpt1) const {
        const auto& bytes = m.port(id).bytes();
        return std::string(bytes.begin(), bytes.end());
    }
    // Sends the bytes of s one by one through print_char.
    void print(const std::string& s) {
        for (char c : s) services::print_char<L>(uint8_t(c));
    }
    std::string box_row(int row, int column) const { return chars(cell(row, column), 15); }
};

// As the first case shows, '#' codes disappear and "##" prints one '#'. Bytes 0x09 and 0x1A print
// as '_', 0xE0 followed by '8' and the single byte 0xE5 become 8 and 5 spaces, while "~1f", 0xE9
// and 0x80 pass through unchanged.
TEST_F(Printer, PaperFormOfALine) {
    const struct {
        const char* name;
        std::string line;
        std::string paper;
    } cases[] = {
        {"markup removed, runs and controls replaced",
         "\tA#bc~1f\xE0" "8x\xE5y#B#1z##Bq#F#9\x1A\xE9\x80\0"s,
         "_Abc~1f" + std::string(8, ' ') + "x" + std::string(5, ' ') + "yz#Bq_\xE9\x80"},
        {"empty line", "\0"s, ""},
        {"a doubled hash is one hash, as on the screen", "C## notes #x##\0"s, "C# notes x#"},
        {"a hash before the NUL", "ab#\0"s, "ab"},
        {"a counted run before the NUL", "ab\xE0\0"s, "ab"},
        {"a counted run of zero", "a\xE0" "0b\0"s, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The "X" behind the NUL checks that printing stops at the line's end. Port bytes build up
        // across cases, so each case compares only what it added.
        put(c.line + "X\0"s);
        const size_t before = m.port(PortId::lpt1).bytes().size();
        const uint16_t next = services::print_marked_text<L>(text_area);
        EXPECT_EQ(taken().substr(before), c.paper);
        // The result points just past the line's NUL, even where a '#' or a 0xE0 stands right
        // before it.
        EXPECT_EQ(next, text_area + c.line.size());
    }
}

// The margin sends left_margin spaces, so a margin of 0 sends nothing. The line end sends CR LF
// and raises printed_lines from 59 to 60.
TEST_F(Printer, MarginAndLineEnd) {
    set(book::field::left_margin, 0);
    services::print_margin<L>();
    EXPECT_EQ(taken(), "");
    set(book::field::left_margin, 3);
    services::print_margin<L>();
    EXPECT_EQ(taken(), "   ");
    set(book::field::printed_lines, 59);
    services::print_newline<L>();
    EXPECT_EQ(taken(), "   \r\n");
    EXPECT_EQ(get(book::field::printed_lines), 60);
}

// While stopped, print_char makes no port attempt and reads keys up to and including the Esc,
// leaving 'y' queued. print_newline then reads the rest and still raises the count from 4 to 5,
// and no box is drawn.
TEST_F(Printer, StoppedOutputSendsNothingButStillCountsLinesAndDrainsKeys) {
    set(print_stop, 1);
    set(book::field::printed_lines, 4);
    m.push_key(0x2D78); // 'x'
    m.push_key(0x011B); // Esc
    m.push_key(0x1559); // 'y'
    const auto page = m.text_page();
    services::print_char<L>('z');
    EXPECT_EQ(m.keys_waiting(), 1u); // the key behind the Esc stays
    services::print_newline<L>();
    EXPECT_EQ(m.keys_waiting(), 0u);
    EXPECT_EQ(taken(), "");
    EXPECT_EQ(m.port(PortId::lpt1).attempts(), 0);
    EXPECT_EQ(get(book::field::printed_lines), 5);
    EXPECT_EQ(m.text_page(), page);
}

// The first byte sent draws a 15 by 3 box at cell(12,32) in colours[4] and leaves the cells around
// it untouched. Once dialog_anchor is changed, the box moves four columns, to column 36.
TEST_F(Printer, PrintingBoxStandsBeforeTheDialogAnchor) {
    print("x");
    const uint8_t c4 = test_colours[4];
    EXPECT_EQ(box_row(12, 32), "\xC9" + std::string(13, '\xCD') + "\xBB");
    EXPECT_EQ(box_row(13, 32), "\xBA  PRINTING   \xBA");
    EXPECT_EQ(box_row(14, 32), "\xC8 Esc to stop \xBC");
    EXPECT_EQ(attr_at(cell(13, 32)), c4);
    EXPECT_EQ(attr_at(cell(14, 46)), c4);
    EXPECT_EQ(char_at(cell(13, 31)), untouched_char);
    EXPECT_EQ(char_at(cell(13, 47)), untouched_char);
    EXPECT_EQ(char_at(cell(15, 32)), untouched_char);

    set(book::field::dialog_anchor, 0x0876); // screen_shift 8
    print("y");
    EXPECT_EQ(box_row(13, 36), "\xBA  PRINTING   \xBA");
}

TEST_F(Printer, EscWhileBytesGoOutStopsFromTheNextByte) {
    // on_take receives the number of bytes taken so far. An Esc pushed after the second byte sets
    // print_stop before the third byte is tried, so no further attempt is made.
    m.port(PortId::lpt1).on_take = [&](size_t n) {
        if (n == 2) m.push_key(0x011B);
    };
    print("abcde");
    EXPECT_EQ(taken(), "ab");
    EXPECT_EQ(m.port(PortId::lpt1).attempts(), 2);
    EXPECT_EQ(get(print_stop), 1);
}

// Keys other than Esc that arrive while output goes out are read and thrown away: all five bytes
// go out, print_stop stays 0 and the queue ends up empty.
TEST_F(Printer, OtherKeysTypedWhileBytesGoOutAreLost) {
    m.port(PortId::lpt1).on_take = [&](size_t n) {
        if (n == 1) m.push_key(0x2D78);
        if (n == 3) m.push_key(0x1C0D);
    };
    print("abcde");
    EXPECT_EQ(taken(), "abcde");
    EXPECT_EQ(get(print_stop), 0);
    EXPECT_EQ(m.keys_waiting(), 0u);
}

struct RetryCase {
    const char* name;
    uint16_t print_port;
    PortFault fault;
    int times;                  // attempts that fail; -1: all
    std::vector<uint16_t> keys; // pressed in the error box
    int attempts;
    bool taken;
    int bells;
};

class PrintRetries : public Printer, public ::testing::WithParamInterface<RetryCase> {};

constexpr uint16_t key_enter = 0x1C0D, key_space = 0x3920, key_x = 0x2D78, key_esc = 0x011B;

// attempts counts the tries for the first byte. A parallel port gets three tries and a serial port
// one before the error box rings the bell, and each Enter, Space or 'x' read in the box starts
// another round. Esc and every key with scan byte 0x1E abort, whatever the low byte. out_of_paper
// takes one try per byte, with no box.
const RetryCase retry_cases[] = {
    {"parallel_takes_at_the_third_attempt", 0, PortFault::timeout, 2, {}, 3, true, 0},
    {"parallel_io_error_then_enter_retries", 0, PortFault::io_error, 3, {key_enter}, 4, true, 1},
    {"lpt2_timeout_then_space_retries", 1, PortFault::timeout, 5, {key_space}, 6, true, 1},
    {"out_of_paper_counts_as_taken", 0, PortFault::out_of_paper, -1, {}, 1, true, 0},
    {"serial_fails_after_one_attempt", 2, PortFault::timeout, 1, {key_enter}, 2, true, 1},
    {"serial_each_retry_one_attempt", 3, PortFault::timeout, 2, {key_enter, key_x}, 3, true, 2},
    {"esc_aborts", 0, PortFault::timeout, -1, {key_esc}, 3, false, 1},
    {"a_aborts", 0, PortFault::io_error, -1, {0x1E61}, 3, false, 1},
    {"shift_a_aborts", 0, PortFault::timeout, -1, {0x1E41}, 3, false, 1},
    {"ctrl_a_aborts", 0, PortFault::timeout, -1, {0x1E01}, 3, false, 1},
    {"alt_a_aborts", 0, PortFault::timeout, -1, {0x1E00}, 3, false, 1},
    {"serial_esc_aborts", 2, PortFault::timeout, -1, {key_esc}, 1, false, 1},
};

TEST_P(PrintRetries, SendsRetriesOrAborts) {
    const RetryCase& c = GetParam();
    const PortId id = PortId(c.print_port);
    set(book::field::print_port, c.print_port);
    m.port(id).set_fault(c.fault, c.times);
    machine::KeyScript keys;
    for (uint16_t k : c.keys) keys.key(k);
    m.set_key_source(&keys);
    // An abort sets print_stop, so 'y' is never tried.
    print("xy"); // after an abort the second byte is not tried
    // The +1 is the single attempt of the second byte once the first has gone out.
    EXPECT_EQ(m.port(id).attempts(), c.attempts + (c.taken ? 1 : 0));
    EXPECT_EQ(taken(id), c.taken ? "xy" : "");
    EXPECT_EQ(get(print_stop), c.taken ? 0 : 1);
    EXPECT_EQ(m.bell_count(), c.bells);
    // Every scripted key must have been read by the error box.
    EXPECT_EQ(keys.steps_left(), 0u);
    if (!c.taken) {
        EXPECT_EQ(box_row(13, 32), "\xBA PRINT ERROR \xBA");
        EXPECT_EQ(box_row(14, 32), "\xC8 Retry/Abort \xBC");
        EXPECT_EQ(attr_at(cell(12, 32)), 0x4F);
        EXPECT_EQ(attr_at(cell(14, 46)), 0x4F);
    } else {
        EXPECT_EQ(box_row(13, 32), "\xBA  PRINTING   \xBA");
    }
    m.set_key_source(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ports, PrintRetries, ::testing::ValuesIn(retry_cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace services_test
