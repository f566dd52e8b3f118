/*
 * Converts UTF-8 source text into the CP437 bytes of the documents. utf8_to_cp437 decodes one code
 * point at a time and refuses control characters, characters without a CP437 form and the bytes
 * kept for blank runs. utf8_to_screen_bytes also accepts the graphic forms of the low bytes.
 * encode_document_line builds on utf8_to_cp437, writes runs of blanks in their short forms and
 * leaves the last word to formats::document_line_fault.
 */
#include "tools/document_text.h"

#include <cstdio>

#include "machine/cp437.h"

namespace tools {
namespace {

std::string code_point_name(char32_t ch) {
    char name[16];
    // Four hex digits at least, as in U+0009; larger code points take more, which the 16 bytes
    // still hold.
    std::snprintf(name, sizeof name, "U+%04X", unsigned(ch));
    return name;
}

// The next code point of a UTF-8 text, or a TextError.
char32_t next_code_point(std::string_view text, size_t& at) {
    // The caller's position moves past the decoded bytes, so repeated calls walk the whole text.
    const auto decoded = machine::first_utf8_code_point(text.substr(at));
    if (!decoded) throw TextError("the text is not valid UTF-8");
    at += decoded->length;
    return decoded->code_point;
}

} // namespace

std::string utf8_to_cp437(std::string_view utf8, bool allow_tab) {
    std::string out;
    size_t at = 0;
    while (at < utf8.size()) {
        const char32_t ch = next_code_point(utf8, at);
        if (ch == '\t' && allow_tab) {
            out += '\t';
            continue;
        }
        // Reached by a tab too when tabs are not allowed.
        if (ch < 0x20 || ch == 0x7F)
            throw TextError("the control character " + code_point_name(ch) + " is not allowed here");
        const auto byte = machine::cp437_from_unicode(ch);
        std::string shown;
        machine::append_utf8(shown, ch);
        if (!byte)
            throw TextError("the character " + shown + " (" + code_point_name(ch) +
                            ") has no form in code page 437");
        // These bytes are refused because a document line uses E0h-E8h for blank runs, so a letter
        // with such a byte would be shown as blanks.
        if (*byte >= 0xE0 && *byte <= 0xE8) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02Xh", unsigned(*byte));
            throw TextError("the character " + shown + " (" + code_point_name(ch) +
                            ") is code page 437 byte " + hex +
                            ", and the bytes E0h-E8h stand for blank runs in a document");
        }
        out += char(*byte);
    }
    return out;
}

std::string utf8_to_screen_bytes(std::string_view utf8) {
    std::string out;
    size_t at = 0;
    while (at < utf8.size()) {
        const char32_t ch = next_code_point(utf8, at);
        std::optional<uint8_t> byte = machine::cp437_from_unicode(ch);
        // Tries 01h-1Fh and then 7Fh (after 1Fh, b jumps to 7Fh, and the next step ends the loop),
        // taking the byte whose graphic form is ch, e.g. 01h for U+263A.
        for (int b = 0x01; !byte && b <= 0x7F; b = b == 0x1F ? 0x7F : b + 1)
            if (machine::cp437_glyph(uint8_t(b)) == ch) byte = uint8_t(b);
        if (!byte) {
            // Reached only when no byte's form matched.
            if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0))
                throw TextError("the control character " + code_point_name(ch) + " is no character of the PC's screen");
            std::string shown;
            machine::append_utf8(shown, ch);
            throw TextError("the character " + shown + " (" + code_point_name(ch) + ") has no form in code page 437");
        }
        out += char(*byte);
    }
    return out;
}

std::string encode_document_line(std::string_view utf8) {
    // Tabs are allowed here; trailing blanks go before the runs are encoded, so a blank tail never
    // becomes a run code.
    std::string text = utf8_to_cp437(utf8, true);
    while (!text.empty() && text.back() == ' ') text.pop_back();

    std::string line;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '#') {
            // The byte after '#' is copied as is, even a blank, which then starts no run; a '#' as
            // the last byte is copied alone and i passes the end, ending the loop.
            line += text.substr(i, 2); // a code, or the character it shows
            i += 2;
        } else if (text[i] == ' ') {
            size_t n = 0;
            while (i < text.size() && text[i] == ' ') ++n, ++i;
            // For example, 2 blanks stay two blanks, 5 become E5h, and 20 become E0h followed by
            // 44h (30h + 20); the most is 207 (30h + 207 = FFh), so 208 are refused.
            if (n <= 2)
                line.append(n, ' ');
            else if (n <= 7)
                line += char(0xE0 + n);
            else if (n <= 0xFF - 0x30)
                line += {char(0xE0), char(0x30 + n)};
            else
                throw TextError("a run of " + std::to_string(n) + " blanks is too wide for a line");
        } else {
            line += text[i++];
        }
    }
    // The final word on the encoded line, such as its width in cells, rests with the formats'
    // check.
    if (const std::string fault = formats::document_line_fault(line); !fault.empty()) throw TextError(fault);
    return line;
}

} // namespace tools
