// The source of an introduction's script: the compiled script written as the characters the PC
// shows for its bytes, and the faults that mkintro refuses, each on its line.
#include <gtest/gtest.h>

#include <string>

#include "formats/intro_image.h"
#include "machine/cp437.h"
#include "tools/intro_source.h"
#include "tools/source_reading.h"

namespace intro_test {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::string_literals;

Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Every byte but NUL and '%' stands in a statement as the character the screen shows for it:
// the control bytes as their graphic forms, E0h-FEh as the operators and term and function codes.
TEST(IntroSource, EachCharacterIsTheByteThePcShowsItFor) {
    std::string every;
    for (int b = 1; b <= 0xFF; ++b)
        if (b != '%') every += char(b);
    const std::string source = "# every byte\n\n@" + machine::cp437_to_utf8(every) + "\r\n   \nQ\n";
    EXPECT_EQ(tools::parse_intro_script(source), bytes("@" + every + std::string(1, '\0') + "Q" + std::string(1, '\0')));

    // The codes as the README lists them, in a statement and a text.
    EXPECT_EQ(tools::parse_intro_script("NA°B+1,■abc≈ α 2,∙/x/\n#  a comment\nQUIT\n"),
              bytes("NA\xF8" "B+1,\xFE" "abc\xF7 \xE0 2,\xF9/x/\0QUIT\0"s));
}

// Every fault, each with the line it stands on; the faults of the whole script last.
TEST(IntroSource, RefusesEveryFaultWithItsLine) {
    const std::string source = "=B\n"
                                "Z1\n"                                  // 2: no statement letter
                                "NA1,2,50%\n"                           // 3: '%'
                                "NA1,2,€\n"                             // 4: no PC form
                                "@a\tb\n"                               // 5: a control character
                                "NA1,2," + std::string(250, 'x') + "\n" // 6: 256 bytes
                                " # not a comment\n"                    // 7: a comment begins in column 1
                                "@\xC3\n";                              // 8: not UTF-8
    try {
        tools::parse_intro_script(source);
        FAIL() << "the source was taken";
    } catch (const tools::SourceError& e) {
        const std::vector<tools::SourceFault> expected = {
            {2, "the statement begins with 'Z' (5Ah), which is not a statement letter of the program"},
            {3, "the statement holds the byte '%' (25h); a percent sign is written as '~'"},
            {4, "the character € (U+20AC) has no form in code page 437"},
            {5, "the control character U+0009 is no character of the PC's screen"},
            {6, "the statement has 256 bytes; at most 255 fit the statement buffer"},
            {7, "the statement begins with the byte 20h, which is not a statement letter of the program"},
            {8, "the text is not valid UTF-8"},
            {0, "no statement ends the run (Q, or a statement that begins with QU)"},
        };
        EXPECT_EQ(e.faults, expected);
    }
}

// The line whose statement takes the script past what the segment holds is named, once.
TEST(IntroSource, NamesTheLineThatMakesTheScriptTooLong) {
    const size_t room = formats::intro_script_room();
    const std::string statement = "@" + std::string(198, 'x'); // 200 bytes with its NUL
    std::string source;
    const size_t fitting = room / 200;
    for (size_t k = 0; k < fitting + 3; ++k) source += statement + "\n";
    source += "Q\n";
    try {
        tools::parse_intro_script(source);
        FAIL() << "a script of " << (fitting + 3) * 200 << " bytes was taken";
    } catch (const tools::SourceError& e) {
        ASSERT_EQ(e.faults.size(), 1u);
        EXPECT_EQ(e.faults[0].line, int(fitting + 1));
        EXPECT_NE(e.faults[0].reason.find("the script does not fit"), std::string::npos) << e.faults[0].reason;
    }
    // The room is what the image writer takes: a script of that many bytes, not one more.
    Bytes script(room, 'x');
    script[0] = 'Q';
    script.back() = 0;
    EXPECT_NO_THROW(formats::build_intro_image(script));
    script.insert(script.begin(), 0);
    EXPECT_THROW(formats::build_intro_image(script), std::length_error);
}

} // namespace
} // namespace intro_test
