// The `book` host program: runs a book file on the simulated PC.
//
//   book [OPTIONS] [FILE] [ARGUMENT...]
//
// Options end at FILE (or at "--"); everything behind FILE is an ARGUMENT. The ARGUMENTs,
// joined by single blanks, are the DOS command tail.
#pragma once
#include <array>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "players/book_engine.h"

namespace players {

// Exit statuses of the player besides the book's own exit code (which a book that ends through
// Esc sets to 0).
namespace status {
inline constexpr int usage = 64;            // a bad option, option value or command tail
inline constexpr int not_a_book = 65;       // the file is not a book file the reader can run
inline constexpr int unreadable = 66;       // the file cannot be read
inline constexpr int needs_terminal = 69;   // a run without --keys has no terminal to run in
inline constexpr int fault = 70;            // the run ended in a fault: of the simulated PC, or of the
                                            // file's code on the x86 engine
inline constexpr int output_failed = 74;    // a port's destination or the dump file failed
inline constexpr int keys_ran_out = 124;    // the key script ended before the book did
} // namespace status

// A command line the player refuses; what() says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PlayerOptions {
    std::string file;                   // empty: the bundled sample book
    std::string command_tail;           // as DOS passes it: empty, or a blank and the arguments
    bool mono = false;
    uint8_t page = 0;
    std::array<std::string, 4> ports;   // LPT1, LPT2, COM1, COM2 destinations; empty: time-out
    std::optional<std::string> keys;    // a key script: the run needs no person
    bool screen = false;
    std::optional<std::string> dump;
    bool help = false;
    Engine engine = Engine::native;
};

// Throws UsageError.
PlayerOptions parse_player_options(const std::vector<std::string>& args);

// The whole program: parses args (without the program name), runs the book, writes --screen to
// out and messages to err, and gives back the exit status.
int run_book_player(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace players
