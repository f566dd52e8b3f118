// Document lines as the builders write them: CP437, blank runs, cell counts and refusals.
#include <gtest/gtest.h>

#include "tools/document_text.h"

namespace {

using formats::count_cells;
using tools::encode_document_line;
using formats::Markup;

// Runs of three to seven blanks become one byte each, as "a   b" gives "a\xE3b"; longer runs
// become \xE0 and one more byte, two blanks stay as they are, leading runs are encoded and
// trailing blanks are dropped.
TEST(DocumentLine, BlankRunsFollowTheAuthoringRules) {
    const struct {
        std::string source, line;
    } cases[] = {
        {"a b", "a b"},
        {"a  b", "a  b"},
        {"a   b", "a\xE3" "b"},
        {"a       b", "a\xE7" "b"},            // 7 blanks
        {"a        b", "a\xE0" "8b"},          // 8 blanks
        {"a" + std::string(58, ' ') + "b", "a\xE0j" "b"},
        {"   indented", "\xE3indented"},
        {"trailing   ", "trailing"},
        {"   ", ""},
        {"\tTAB stays", "\tTAB stays"},
        {"#  x", "#  x"},                      // the blank after '#' is the character it shows
        {"#     x", "# \xE4x"},
        {"#B bright ## hash", "#B bright ## hash"},
        {"caf\xC3\xA9 \xE2\x94\x80", "caf\x82 \xC4"}, // é and a box line
    };
    // Streaming the source names the failing case, since every case shares this one line.
    for (const auto& c : cases) EXPECT_EQ(encode_document_line(c.source), c.line) << c.source;
}

// Each byte string is counted under both markups: only document_line widens a blank-run byte, so
// "\xE0" "8" is 8 cells there and 2 as marked text, and only it hides a '~' code, so "~1Fa" is 1
// cell against 4.
TEST(DocumentLine, CellsAsTheScreenShowsThem) {
    const struct {
        std::string bytes;
        unsigned document, marked;
    } cases[] = {
        {"", 0, 0},
        {"#Bab", 2, 2},
        {"#b#f#0#9", 0, 0},
        {"##", 1, 1},
        {"#x", 1, 1},
        {"#\xE5", 1, 1},
        {"~1Fa", 1, 4},
        {"~G1", 3, 3},
        {"~1G", 3, 3},
        {"a~", 2, 2},
        {"\xE0" "8", 8, 2},
        {"\xE0" "0", 0, 2},
        {"\xE7x", 8, 2},
        {"\t\x1A", 2, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(count_cells(c.bytes, Markup::document_line), c.document) << c.bytes;
        EXPECT_EQ(count_cells(c.bytes, Markup::marked_text), c.marked) << c.bytes;
    }
}

// The limit is 77 cells whatever the bytes: the second line has 82 bytes but 77 cells, since "#B"
// and "~1F" take none, and 75 blanks between two letters make 77 cells though they encode to two
// bytes; one cell more is refused.
TEST(DocumentLine, WidthLimitCountsCellsNotBytes) {
    EXPECT_NO_THROW(encode_document_line(std::string(77, 'x')));
    EXPECT_NO_THROW(encode_document_line("#B" + std::string(70, 'x') + "~1F" + std::string(7, 'y')));
    EXPECT_NO_THROW(encode_document_line("x" + std::string(75, ' ') + "y"));
    EXPECT_THROW(encode_document_line(std::string(78, 'x')), tools::TextError);
    EXPECT_THROW(encode_document_line("x" + std::string(76, ' ') + "y"), tools::TextError);
}

TEST(DocumentLine, Refusals) {
    const struct {
        std::string source, reason;
    } cases[] = {
        {"\xCE\xB1lpha", "E0h"},               // α is byte E0h: a blank run in a document
        {"\xCE\xA6", "E8h"},                   // Φ
        {"\xE2\x98\xBA", "no form"},           // ☺
        {"\xE4\xB8\xAD", "no form"},           // 中
        {"a\x01" "b", "control character"},
        {"a\x1A", "control character"},
        {"\xC3", "UTF-8"},
        {"\xC0\xAF", "UTF-8"},                 // an over-long '/'
        {"\xED\xA0\x80", "UTF-8"},             // a surrogate
        {"end #", "'#' ends the line"},
        {"end ###", "'#' ends the line"},
        {"end # ", "'#' ends the line"},       // the trailing blank goes first
        {std::string(78, '-'), "78 cells"},
    };
    for (const auto& c : cases) {
        try {
            encode_document_line(c.source);
            // ADD_FAILURE rather than FAIL, so one accepted source does not stop the cases after
            // it.
            ADD_FAILURE() << "accepted: " << c.source;
        } catch (const tools::TextError& e) {
            // Only a part of the message is matched, so a reason such as "UTF-8" or "78 cells"
            // passes whatever words surround it.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

} // namespace
