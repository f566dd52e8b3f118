// Code page 437, the character set of the PC's text screen: the glyph of every byte, including
// the graphic forms that the screen shows for 0x00-0x1F and 0x7F; and the UTF-8 that the glyphs
// are written in outside the PC.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace machine {

char32_t cp437_glyph(uint8_t byte);
// The byte whose glyph is `ch` among the printable bytes 0x20-0x7E and 0x80-0xFF, if any.
std::optional<uint8_t> cp437_from_unicode(char32_t ch);
// UTF-8 text of the glyphs of a run of bytes.
std::string cp437_to_utf8(const std::string& bytes);
void append_utf8(std::string& out, char32_t ch);

struct Utf8CodePoint {
    char32_t code_point;
    size_t length; // in bytes, 1-4
};
// The code point that `text` begins with, if it begins with a valid UTF-8 one (no overlong
// form, no surrogate, nothing beyond U+10FFFF); none for an empty text.
std::optional<Utf8CodePoint> first_utf8_code_point(std::string_view text);

} // namespace machine
