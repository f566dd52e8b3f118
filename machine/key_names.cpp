/*
 * Turns key names into BIOS key codes. A one-byte name is an ASCII key with its US scan code. A
 * name that is one UTF-8 character beyond ASCII becomes its code page 437 byte. Any other name is
 * lowered and looked up in the table of named keys, then tried as Ctrl- or Alt- with a letter.
 * Anything else throws. split_key_names cuts a text at blanks, and key_codes runs each piece
 * through key_code.
 */
#include "machine/key_names.h"

#include <stdexcept>
#include <string>

#include "machine/cp437.h"

namespace machine {
namespace {

struct NamedKey {
    std::string_view name; // in lower case
    uint16_t code;
};

// Names here are all lower case because key_code lowers the name before it compares.
constexpr NamedKey named_keys[] = {
    {"up", keys::up},           {"down", keys::down},       {"left", keys::left},
    {"right", keys::right},     {"pgup", keys::page_up},    {"pgdn", keys::page_down},
    {"home", keys::home},       {"end", keys::end},         {"insert", keys::insert},
    {"delete", keys::del},      {"enter", keys::enter},     {"esc", keys::esc},
    {"space", keys::space},     {"tab", keys::tab},         {"backspace", keys::backspace},
    {"kp+", keys::keypad_plus}, {"kp-", keys::keypad_minus}, {"ctrl-break", keys::ctrl_break},
    {"f1", keys::f1},           {"f2", keys::f2},           {"f3", keys::f3},
    {"f4", keys::f4},           {"f5", keys::f5},           {"f6", keys::f6},
    {"f7", keys::f7},           {"f8", keys::f8},           {"f9", keys::f9},
    {"f10", keys::f10},
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Scan code in the high byte and character in the low byte: with_scan(0x2E, 0x03) gives 2E03h.
uint16_t with_scan(uint8_t scan, uint8_t ch) { return uint16_t(scan << 8 | ch); }

// The character of a name that is one UTF-8 encoded character beyond ASCII, if it is one.
std::optional<char32_t> single_utf8_character(std::string_view name) {
    const auto decoded = first_utf8_code_point(name);
    // A length below 2 is plain ASCII, which the one-byte branch handles. A length short of the
    // name's size means more text follows the first character.
    if (!decoded || decoded->length < 2 || decoded->length != name.size()) return std::nullopt;
    return decoded->code_point;
}

} // namespace

uint16_t key_code(std::string_view name) {
    if (name.size() == 1) {
        // A one-byte name without a scan code, such as a control character, does not reach the
        // later branches and ends at the throw.
        if (auto scan = us_scan_code(name[0])) return with_scan(*scan, uint8_t(name[0]));
    } else if (const auto ch = single_utf8_character(name)) {
        // A character of the PC's character set beyond ASCII: a PC types it with Alt and the
        // keypad digits, which gives no scan code.
        if (const auto byte = cp437_from_unicode(*ch)) return *byte;
    } else {
        const std::string n = lower(name);
        for (const auto& k : named_keys)
            if (k.name == n) return k.code;
        // The lengths admit exactly one character after the prefix. "Ctrl-C" lowers to "ctrl-c"
        // and gives the C key's scan code with character 03h. "Alt-C" gives the same scan code
        // with character 0.
        const bool ctrl = n.size() == 6 && n.starts_with("ctrl-");
        const bool alt = n.size() == 5 && n.starts_with("alt-");
        if (ctrl || alt) {
            const char letter = n.back();
            if (letter >= 'a' && letter <= 'z')
                return with_scan(*us_scan_code(letter), ctrl ? uint8_t(letter - 'a' + 1) : 0);
        }
    }
    throw std::invalid_argument("unknown key name '" + std::string(name) + "'");
}

std::vector<std::string_view> split_key_names(std::string_view names) {
    std::vector<std::string_view> words;
    // An empty or all-blank text yields no words.
    size_t at = names.find_first_not_of(" \t\n");
    while (at != std::string_view::npos) {
        // At the last word, end is npos. substr then takes the rest of the text, and the search
        // from npos ends the loop.
        const size_t end = names.find_first_of(" \t\n", at);
        words.push_back(names.substr(at, end - at));
        at = names.find_first_not_of(" \t\n", end);
    }
    return words;
}

std::vector<uint16_t> key_codes(std::string_view names) {
    std::vector<uint16_t> codes;
    // The first unknown name throws, so no partial list is returned.
    for (const std::string_view name : split_key_names(names)) codes.push_back(key_code(name));
    return codes;
}

} // namespace machine
