// The player core: what every player program does with its command line, its file, the ports,
// the terminal or the key script, and the run's end. A front end describes its program with a
// Program (players/programs.h lists them); the core does the rest:
//
//   NAME [OPTIONS] [FILE] [ARGUMENT...]
//
// Options stand before FILE; "--" ends them. Everything behind FILE is an ARGUMENT (also what
// begins with '-'): the ARGUMENTs, joined by single blanks, are the DOS command tail.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "machine/machine.h"
#include "machine/x86_engine.h"
#include "players/file_kinds.h"
#include "players/ports.h"

namespace players {

// Exit statuses of a player besides the program's own exit code.
namespace status {
inline constexpr int usage = 64;            // a bad option, option value or command tail
inline constexpr int wrong_file = 65;       // the file is not one of the program's kind that it can run
inline constexpr int unreadable = 66;       // the file cannot be read
inline constexpr int needs_terminal = 69;   // a run without --keys has no terminal it can show the
                                            // program in (none, or one that cannot place its cursor)
inline constexpr int fault = 70;            // the run ended in a fault: of the simulated PC, or of the
                                            // file's code on the x86 engine
inline constexpr int output_failed = 74;    // a port's destination or the dump file failed
inline constexpr int terminal_too_small = 75; // the person ended the run while the terminal was
                                              // smaller than the screen (Esc, q or Ctrl-C)
inline constexpr int keys_ran_out = 124;    // the key script ended before the program did, or the
                                            // terminal's input did (it hung up, SIGHUP ignored)
} // namespace status

// A command line the player refuses; what() says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Engine {
    native, // the program code compiled for the host, on what the file carries
    x86,    // the file's own real-mode code under the CPU emulator
};

// The options that players share; a program takes those its description names.
namespace common {
inline constexpr unsigned mono = 1 << 0;   // --mono
inline constexpr unsigned page = 1 << 1;   // --page N
inline constexpr unsigned ports = 1 << 2;  // --lpt1, --lpt2, --com1, --com2
inline constexpr unsigned keys = 1 << 3;   // --keys
inline constexpr unsigned screen = 1 << 4; // --screen
inline constexpr unsigned dump = 1 << 5;   // --dump
inline constexpr unsigned engine = 1 << 6; // --engine
inline constexpr unsigned all = (1 << 7) - 1;
} // namespace common

// A command line as the core understood it.
struct PlayerOptions {
    std::string file;                   // empty: the program's bundled file
    std::string command_tail;           // as DOS passes it: empty, or a blank and the arguments
    machine::MachineOptions machine;    // --mono, --page and what a program's own options set
    console::ConsoleOptions console;    // what a program's own options set
    std::array<PortDestination, port_count> ports; // of LPT1, LPT2, COM1, COM2
    std::optional<std::string> keys;    // a key script: the run needs no person
    bool screen = false;
    std::optional<std::string> dump;
    bool help = false;
    Engine engine = Engine::native;
};

// An option that one program adds to the common ones.
struct ExtraOption {
    std::string_view name;       // "--name"
    std::string_view value_name; // as the usage shows the value; empty for an option without one
    std::string_view help;       // the usage's description of the option
    // Sets what the option says. Throws UsageError for a value it refuses.
    void (*apply)(PlayerOptions& options, const std::string& value);
};

// What a front end says about its program.
struct Program {
    std::string_view name;             // "book": in the usage and in every message
    const FileKind* kind;              // the files it runs
    std::string_view bundled_file;     // the file it runs without FILE
    void (*native_entry)();            // the program code that the native engine runs
    std::string_view about;            // the usage's paragraph under the synopsis
    std::string_view exit_code;        // what the program's own exit code is, for the usage
    unsigned options = common::all;    // the common options it takes
    std::span<const ExtraOption> extra_options = {};
    bool takes_arguments = true;       // false: no ARGUMENT (the program ignores its command line)
    bool takes_mouse_steps = false;    // the key script may work the mouse (Click, Mouse:X,Y)
    bool keep_last_screen = false;     // the last screen stays on the terminal, as DOS leaves it
};

// The usage text: lines of at most 79 columns.
std::string usage_text(const Program& program);

// Throws UsageError: also for a key script that works the mouse of a program that reads none.
PlayerOptions parse_player_options(const Program& program, const std::vector<std::string>& args);

// Runs a program loaded on `machine` until the run ends, with `x86` on the x86 engine. There
// a fault of the file's code (an invalid instruction, a processor exception, a loop that gets
// nowhere, code that keeps rewriting itself) ends the run with a fault. Throws
// std::runtime_error when the engine cannot start.
machine::RunEnd run_program(machine::Machine& machine, const Program& program, Engine engine,
                            const machine::X86Options& x86 = {});

// The whole program: parses args (without the program name), runs the file, writes the usage
// and --screen to out and messages to err, and gives back the exit status. On the x86 engine
// the run happens in a child process (players/child_run.h): should the emulator library crash,
// the player ends with status::fault and a message that names where the file's code stood.
int run_player(const Program& program, const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err);

} // namespace players
