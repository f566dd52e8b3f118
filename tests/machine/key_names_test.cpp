/*
 * Checks the mapping from key names to PC keyboard codes, with the scan code in the high byte and
 * the character in the low byte, as the BIOS returns them. It also covers refusals,
 * whitespace-separated lists and the reverse mapping from a typed character to its key.
 */
#include <gtest/gtest.h>

#include "machine/key_names.h"

namespace machine {
namespace {

TEST(KeyNames, NamesGiveTheKeysOfAPcKeyboard) {
    struct Case {
        const char* name;
        uint16_t code;
    };
    const Case cases[] = {
        {"Up", 0x4800},   {"Down", 0x5000},   {"Left", 0x4B00},     {"Right", 0x4D00},
        {"PgUp", 0x4900}, {"PgDn", 0x5100},   {"Home", 0x4700},     {"End", 0x4F00},
        {"Enter", 0x1C0D}, {"Esc", 0x011B},   {"Space", 0x3920},    {"Tab", 0x0F09},
        {"Backspace", 0x0E08}, {"F1", 0x3B00}, {"F10", 0x4400},     {"KP+", 0x4E2B},
        {"KP-", 0x4A2D},  {"Insert", 0x5200}, {"Delete", 0x5300},   {"Ctrl-C", 0x2E03},
        {"Ctrl-a", 0x1E01}, {"Alt-X", 0x2D00}, {"Alt-a", 0x1E00},   {"esc", 0x011B},
        {"A", 0x1E41},    {"a", 0x1E61},      {"N", 0x314E},        {"y", 0x1579},
        {"+", 0x0D2B},    {"=", 0x0D3D},      {"-", 0x0C2D},        {"_", 0x0C5F},
        {"1", 0x0231},    {"!", 0x0221},      {"0", 0x0B30},        {"~", 0x297E},
        {"/", 0x352F},    {"?", 0x353F},      {"\"", 0x2822},       {"|", 0x2B7C},
        // Beyond ASCII, the PC's character set: the byte alone, as Alt and the keypad type it.
        {"\xC3\xA9", 0x0082}, {"\xC3\xBC", 0x0081}, {"\xC2\xA3", 0x009C}, {"\xE2\x96\x88", 0x00DB}, // é ü £ █
    };
    // Special names such as Esc match in any case, but a letter keeps its case, so A and a give
    // different codes; keys with no character have a zero low byte.
    for (const auto& c : cases) EXPECT_EQ(key_code(c.name), c.code) << c.name;
}

TEST(KeyNames, UnknownNamesAreRefusedByName) {
    // Not in the PC's character set (€), a control character, broken or overlong UTF-8, two
    // characters.
    for (const char* name : {"Sideways", "F11", "Ctrl-1", "Alt-", "", "\x7F", "\xE2\x82\xAC", "\xC2\x85", "\xC3",
                             "\xC3\xA9\xC3\xA9", "\xC1\xA9", "\xE0\x83\xA9", "\xA9"}) {
        try {
            key_code(name);
            ADD_FAILURE() << "accepted '" << name << "'";
        } catch (const std::invalid_argument& e) {
            // The message must quote the refused name in single quotes, the empty name included.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + name + "'"), std::string::npos) << e.what();
        }
    }
}

TEST(KeyNames, ListsAndTypedCharacters) {
    // Any run of spaces or tabs separates names, and leading and trailing blanks are dropped.
    EXPECT_EQ(key_codes(" Down  Down\tEnter "), (std::vector<uint16_t>{0x5000, 0x5000, 0x1C0D}));
    EXPECT_EQ(us_scan_code('Q'), 0x10);
    // A character with no key on the US layout has no scan code.
    EXPECT_EQ(us_scan_code('\n'), std::nullopt);
    EXPECT_EQ(key_for_char('\r'), 0x1C0D);
    EXPECT_EQ(key_for_char(0x1B), 0x011B);
    EXPECT_EQ(key_for_char(0x03), 0x2E03);
    EXPECT_EQ(key_for_char('p'), 0x1970);
    // Bytes above 7Fh have no typed key here, though a name for them gives the byte alone.
    EXPECT_EQ(key_for_char(0x80), std::nullopt);
}

} // namespace
} // namespace machine
