// The introduction script of a distribution disk as the program carries it, compiled, with
// texts of our own: a notice screen in a frame of full blocks, a wait of 45 seconds, the disk's
// catalogue in a frame of shade blocks, a wait for a key, and a closing line.
#include "tests/intro/sample_script.h"

namespace intro_test {
namespace {

// A text statement on the next row in the same column.
const std::string next_row = "NA,+0,";

// The top or bottom edge of a frame: 78 frame bytes.
std::string edge(const std::string& head, char frame) { return head + std::string(78, frame); }

// A framed line: the frame byte, the text padded with blanks to 76 bytes, the frame byte.
std::string framed(char frame, const std::string& text = "") {
    return next_row + frame + text + std::string(76 - text.size(), ' ') + frame;
}

} // namespace

std::vector<std::string> sample_statements() {
    return {
        "=B",
        edge("NA6,0,", '\xDB'),
        framed('\xDB'),
        framed('\xDB', "          Supplied by Bluefield Disks Tel (555) 014-2270 Fax 2271"),
        framed('\xDB'),
        framed('\xDB', " The programs listed on the next screen remain the property of the authors."),
        framed('\xDB'),
        framed('\xDB', "                 Compiled and Distributed by Bluefield Disks"),
        framed('\xDB'),
        framed('\xDB', "         To run any program, work from its directory, enter  -  GO"),
        framed('\xDB'),
        framed('\xDB', " For a short list of this disks contents, wait 45 sec. OR press any key -"),
        framed('\xDB'),
        edge("NA,+0,", '\xDB'),
        "AA0",
        "AA45",
        "=B",
        edge("NA5,0,", '\xB2'),
        framed('\xB2'),
        framed('\xB2', " #101  GUIDE     How to read a book file on screen and on paper"),
        framed('\xB2', "   by the Bluefield staff                          $2.00"),
        framed('\xB2'),
        framed('\xB2', " #102  NOTES     A roll of release notes that scrolls from top to"),
        framed('\xB2', "   bottom; by the Bluefield staff                  $2.00"),
        framed('\xB2'),
        framed('\xB2', " #103  ATLAS     Maps of the inner planets   by R. Vance      $5.00"),
        framed('\xB2'),
        framed('\xB2', " #104  TALLY     A small ledger for clubs    by J. Ortiz      $8.00"),
        framed('\xB2'),
        framed('\xB2', " #105  QUIZ      Questions and answers on the planets, with a"),
        framed('\xB2', "   score table; by M. Holt                          $4.00"),
        framed('\xB2'),
        edge("NA,+0,", '\xB2'),
        "AA0",
        "AA",
        "=B",
        "NA1,8,From Bluefield Disks, 417 Quarry Lane, Harlow Falls, VT 05991",
        ">23,",
        "Q",
        "Q",
        "QUIT",
    };
}

Bytes sample_script() {
    Bytes script;
    for (const std::string& statement : sample_statements()) {
        script.insert(script.end(), statement.begin(), statement.end());
        script.push_back(0);
    }
    return script;
}

} // namespace intro_test
