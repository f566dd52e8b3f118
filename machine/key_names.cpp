#include "machine/key_names.h"

#include <array>
#include <stdexcept>
#include <string>

#include "machine/cp437.h"

namespace machine {
namespace {

// Scan codes of the US layout for 0x20-0x7E.
constexpr std::array<uint8_t, 95> us_layout = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, // space ! " # $ % & '
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35, // ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, // 0-7
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, // 8 9 : ; < = > ?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, // @ A-G
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, // H-O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, // P-W
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C, // X Y Z [ \ ] ^ _
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, // ` a-g
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, // h-o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, // p-w
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,       // x y z { | } ~
};

struct NamedKey {
    std::string_view name;
    uint16_t code;
};

constexpr NamedKey named_keys[] = {
    {"up", 0x4800},     {"down", 0x5000},   {"left", 0x4B00},      {"right", 0x4D00},
    {"pgup", 0x4900},   {"pgdn", 0x5100},   {"home", 0x4700},      {"end", 0x4F00},
    {"insert", 0x5200}, {"delete", 0x5300}, {"enter", 0x1C0D},     {"esc", 0x011B},
    {"space", 0x3920},  {"tab", 0x0F09},    {"backspace", 0x0E08}, {"kp+", 0x4E2B},
    {"kp-", 0x4A2D},    {"ctrl-break", 0x0000},
    {"f1", 0x3B00},     {"f2", 0x3C00},     {"f3", 0x3D00},        {"f4", 0x3E00},
    {"f5", 0x3F00},     {"f6", 0x4000},     {"f7", 0x4100},        {"f8", 0x4200},
    {"f9", 0x4300},     {"f10", 0x4400},
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

uint16_t with_scan(uint8_t scan, uint8_t ch) { return uint16_t(scan << 8 | ch); }

// The character of a name that is one UTF-8 encoded character beyond ASCII, if it is one.
std::optional<char32_t> single_utf8_character(std::string_view name) {
    if (name.size() < 2 || name.size() > 4) return std::nullopt;
    const uint8_t lead = uint8_t(name[0]);
    size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    if (length != name.size()) return std::nullopt;
    char32_t ch = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((uint8_t(name[i]) & 0xC0) != 0x80) return std::nullopt;
        ch = ch << 6 | (uint8_t(name[i]) & 0x3F);
    }
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ch < least[length] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
    return ch;
}

} // namespace

std::optional<uint8_t> us_scan_code(char ch) {
    if (ch < 0x20 || ch > 0x7E) return std::nullopt;
    return us_layout[size_t(ch - 0x20)];
}

std::optional<uint16_t> key_for_char(uint8_t ch) {
    switch (ch) {
    case 0x08: return 0x0E08;
    case 0x09: return 0x0F09;
    case 0x0D: return 0x1C0D;
    case 0x1B: return 0x011B;
    default: break;
    }
    if (ch >= 0x01 && ch <= 0x1A) return with_scan(us_layout['A' + ch - 1 - 0x20], ch);
    if (auto scan = us_scan_code(char(ch))) return with_scan(*scan, ch);
    return std::nullopt;
}

uint16_t key_code(std::string_view name) {
    if (name.size() == 1) {
        if (auto scan = us_scan_code(name[0])) return with_scan(*scan, uint8_t(name[0]));
    } else if (const auto ch = single_utf8_character(name)) {
        // A character of the PC's character set beyond ASCII: a PC types it with Alt and the
        // keypad digits, which gives no scan code.
        if (const auto byte = cp437_from_unicode(*ch)) return *byte;
    } else {
        const std::string n = lower(name);
        for (const auto& k : named_keys)
            if (k.name == n) return k.code;
        const bool ctrl = n.size() == 6 && n.starts_with("ctrl-");
        const bool alt = n.size() == 5 && n.starts_with("alt-");
        if (ctrl || alt) {
            const char letter = n.back();
            if (letter >= 'a' && letter <= 'z') {
                const uint8_t scan = us_layout[size_t(letter - 0x20)];
                return with_scan(scan, ctrl ? uint8_t(letter - 'a' + 1) : 0);
            }
        }
    }
    throw std::invalid_argument("unknown key name '" + std::string(name) + "'");
}

std::vector<uint16_t> key_codes(std::string_view names) {
    std::vector<uint16_t> keys;
    size_t at = names.find_first_not_of(" \t\n");
    while (at != std::string_view::npos) {
        const size_t end = names.find_first_of(" \t\n", at);
        keys.push_back(key_code(names.substr(at, end - at)));
        at = names.find_first_not_of(" \t\n", end);
    }
    return keys;
}

} // namespace machine
