/*
 * Tests the keyboard, number and bell services. It covers upper-casing bytes, reading a key with
 * its character folded, a key read that finds no scripted keys, writing a decimal number into the
 * text page and ringing the bell. The key tests supply their keys through a KeyScript passed to
 * set_key_source.
 */
#include <string>

#include "machine/key_script.h"
#include "services/bell.h"
#include "services/keyboard.h"
#include "services/number.h"
#include "tests/services/fixture.h"

namespace services_test {
namespace {

class KeysNumbers : public ServicesTest {};

// The cases bracket the range: 0x60 and 0x7B lie just outside 'a'..'z' and stay as they are, and
// so do bytes of 0x80 and above.
TEST_F(KeysNumbers, ToUpperFoldsOnlyLowerCaseLetters) {
    const struct {
        uint8_t in, out;
    } cases[] = {{'a', 'A'}, {'m', 'M'}, {'z', 'Z'}, {0x60, 0x60}, {0x7B, 0x7B}, {'A', 'A'},
                 {'Z', 'Z'}, {'5', '5'}, {0x00, 0x00}, {0x84, 0x84}, {0xE1, 0xE1}};
    for (const auto& c : cases) EXPECT_EQ(services::to_upper(c.in), c.out) << int(c.in);
}

// Only the low byte is folded and the scan byte is kept, so 0x1E61 becomes 0x1E41, while keys
// whose low byte is 0, such as 0x4800, come back unchanged; each read must use up its key.
TEST_F(KeysNumbers, ReadKeyUpperFoldsTheCharacterAndKeepsTheScanCode) {
    const struct {
        uint16_t key, read;
    } cases[] = {{0x1E61, 0x1E41}, {0x1E41, 0x1E41}, {0x4800, 0x4800}, {0x5100, 0x5100}, {0x011B, 0x011B}};
    for (const auto& c : cases) {
        machine::KeyScript keys;
        keys.key(c.key);
        m.set_key_source(&keys);
        EXPECT_EQ(services::read_key_upper(), c.read);
        EXPECT_EQ(m.keys_waiting(), 0u);
    }
    m.set_key_source(nullptr);
}

TEST_F(KeysNumbers, WaitingForAKeyThatNeverComesEndsTheRun) {
    machine::KeyScript none;
    m.set_key_source(&none);
    // With no key to give, the run stops with keys_ran_out instead of waiting forever.
    EXPECT_EQ(pc::host::run_native(m, [] { services::read_key_upper(); }), machine::RunEnd::keys_ran_out);
}

// The digits end on the given cell and run leftwards, and the returned cell lies one left of the
// first digit. For example, 913 ending at cell(8,40)=1360 puts '9' at 1356 and returns 1354. Only
// character bytes are written, and each case restores them afterwards.
TEST_F(KeysNumbers, NumberEndsOnTheGivenCellAndKeepsAttributes) {
    const struct {
        uint16_t value;
        std::string digits;
    } cases[] = {{0, "0"}, {7, "7"}, {10, "10"}, {913, "913"}, {65535, "65535"}};
    for (const auto& c : cases) {
        const uint16_t last = cell(8, 40);
        const uint16_t left = services::write_number<L>(c.value, last);
        const int n = int(c.digits.size());
        const uint16_t first = uint16_t(last - 2 * (n - 1));
        EXPECT_EQ(chars(uint16_t(first - 2), n + 2), "\xFA" + c.digits + "\xFA");
        for (int i = 0; i < n; ++i) EXPECT_EQ(attr_at(uint16_t(first + 2 * i)), untouched_attr);
        EXPECT_EQ(left, uint16_t(first - 2));
        for (int i = 0; i < n; ++i) m.write8(0xB800, uint16_t(first + 2 * i), untouched_char);
    }
}

// Nothing clears the cells left of the new digits, so "9" written over "10" leaves the '1' and the
// row reads "19".
TEST_F(KeysNumbers, ShorterNumberOnTheSameCellLeavesTheOldLeadingDigit) {
    services::write_number<L>(10, cell(3, 20));
    services::write_number<L>(9, cell(3, 20));
    EXPECT_EQ(chars(cell(3, 19), 2), "19");
}

// The screen must compare equal before and after the beep.
TEST_F(KeysNumbers, BeepRingsTheBellAndWritesNothing) {
    const auto page = m.text_page();
    services::beep();
    EXPECT_EQ(m.bell_count(), 1);
    EXPECT_EQ(m.text_page(), page);
}

} // namespace
} // namespace services_test
