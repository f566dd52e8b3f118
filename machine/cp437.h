// Code page 437, the character set of the PC's text screen: the glyph of every byte, including
// the graphic forms that the screen shows for 0x00-0x1F and 0x7F.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace machine {

char32_t cp437_glyph(uint8_t byte);
// The byte whose glyph is `ch` among the printable bytes 0x20-0x7E and 0x80-0xFF, if any.
std::optional<uint8_t> cp437_from_unicode(char32_t ch);
// UTF-8 text of the glyphs of a run of bytes.
std::string cp437_to_utf8(const std::string& bytes);
void append_utf8(std::string& out, char32_t ch);

} // namespace machine
