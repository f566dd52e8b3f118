/*
 * Drives one run of the book player from a command line to an exit status. parse_player_options
 * turns the arguments into PlayerOptions; run_book_player then reads and checks the file, builds
 * the machine from those options, loads the file with the command tail, points the four ports at
 * their destinations, takes keys from a script or a terminal, runs the chosen engine and maps how
 * the run ended to the status. Each failing step returns its own status at once, so later steps
 * rely on the earlier ones.
 */
#include "players/book_player.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "console/console.h"
#include "machine/key_script.h"
#include "machine/machine.h"
#include "tools/book_check.h"
#include "tools/output_file.h"

namespace players {
namespace {

constexpr const char* usage_text =
    "Usage: book [OPTIONS] [FILE] [ARGUMENT...]\n"
    "Runs a book file on a simulated PC, shown in this terminal (Esc ends it) or driven by the\n"
    "keys of --keys. Without FILE the bundled sample book runs. The ARGUMENTs, joined by single\n"
    "blanks, are the DOS command tail: a number N opens chapter N, 0 the chapter index.\n"
    "\n"
    "Options:\n"
    "  --mono                 a monochrome screen (video mode 7)\n"
    "  --page N               colour text mode 3 with display page N (0-7) active\n"
    "  --lpt1 DEST, --lpt2 DEST, --com1 DEST, --com2 DEST\n"
    "                         where a printer port's bytes go: a FILE to append to, |COMMAND\n"
    "                         (started without a shell, the bytes on its standard input),\n"
    "                         :timeout or :ioerror (the port reports that for every byte).\n"
    "                         A port without DEST reports time-out, as one with no printer does\n"
    "  --keys \"KEY ...\"       run without a person: press these keys, then end the run. KEY is\n"
    "                         Up Down Left Right PgUp PgDn Home End Enter Esc Space Tab\n"
    "                         Backspace F1-F10 KP+ KP-, Ctrl-X or Alt-X for a letter X, or a\n"
    "                         single printable character. The clock is virtual\n"
    "  --screen               when the run ends, print the 25 rows of the screen (UTF-8)\n"
    "  --dump FILE            when the run ends, write the 4,000 bytes of the text page\n"
    "                         (character and attribute of each cell) to FILE\n"
    "  --engine native|x86    native (the default): the reader compiled for this computer runs\n"
    "                         on the file's settings and document; x86: the file's own DOS code\n"
    "                         runs on an emulated processor, as a PC would run it\n"
    "  --help                 show this text\n"
    "\n"
    "Exit status: the book's exit code when it ends (0);\n"
    "  124 the key script ran out before the book ended; 64 a bad command line;\n"
    "  65 the file is not a book file the reader can run; 66 the file cannot be read;\n"
    "  69 a run without --keys has no terminal; 70 the run ended in a fault: the simulated\n"
    "  PC failed, or on the x86 engine the file's code did what no PC goes on from (an\n"
    "  invalid instruction, a processor exception, a loop that gets nowhere: no key taken,\n"
    "  no wait for one, no byte printed);\n"
    "  74 a port's destination or the dump file could not be written.\n";

constexpr size_t max_command_tail = 126; // DOS ends the tail with CR at offset 0xFF
constexpr size_t max_file_size = 1 << 20; // far beyond any program file of one segment

// Index p names the same port in both tables, in options.ports and, cast to machine::PortId, on
// the machine.
const char* const port_names[4] = {"LPT1", "LPT2", "COM1", "COM2"};
const char* const port_options[4] = {"--lpt1", "--lpt2", "--com1", "--com2"};

Engine parse_engine(const std::string& value) {
    if (value == "native") return Engine::native;
    if (value == "x86") return Engine::x86;
    throw UsageError("--engine is native or x86, not '" + value + "'");
}

bool is_status_destination(const std::string& dest) { return dest == ":timeout" || dest == ":ioerror"; }

// Only a single digit from 0 to 7 is a page: '07', '8' and an empty value are all refused.
uint8_t parse_page(const std::string& value) {
    if (value.size() != 1 || value[0] < '0' || value[0] > '7')
        throw UsageError("--page takes a display page from 0 to 7, not '" + value + "'");
    return uint8_t(value[0] - '0');
}

// A destination starting with ':' must be one of the two status names, and one starting with '|'
// needs something other than blanks and bars after it, so '|', '| ' and '||' are refused; anything
// else is a file name.
std::string check_destination(const std::string& option, const std::string& dest) {
    if (dest.empty()) throw UsageError(option + " needs a destination");
    if (dest[0] == ':' && !is_status_destination(dest))
        throw UsageError(option + " " + dest + ": a port status is :timeout or :ioerror");
    if (dest[0] == '|' && dest.find_first_not_of(" |") == std::string::npos)
        throw UsageError(option + " " + dest + ": no command after '|'");
    return dest;
}

// Reads the whole file; the message says why it cannot.
std::vector<uint8_t> read_file(const std::string& path, std::string* error) {
    // *error is written only on failure, and the caller tells success by it staying empty.
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes;
    if (!in) {
        *error = std::string("cannot be opened: ") + std::strerror(errno);
        return bytes;
    }
    char buffer[65536];
    // The last chunk is short, so read() fails there but gcount() is still above zero and those
    // bytes are kept; the loop ends on the next read, which gets none.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        // With 64 KiB chunks a file of exactly 1,048,576 bytes fills sixteen and passes; one byte
        // more arrives in a seventeenth chunk and makes the file too large, which returns no
        // bytes.
        if (bytes.size() > max_file_size) {
            *error = "is larger than any program file (more than " + std::to_string(max_file_size) + " bytes)";
            return {};
        }
    }
    // Reaching the end sets eof and fail but not bad, so only a real read error is reported here.
    if (in.bad()) *error = std::string("cannot be read: ") + std::strerror(errno);
    return bytes;
}

void set_up_port(machine::Port& port, const std::string& dest) {
    // An empty destination is a port given no option, which reports time-out; a '|' destination
    // runs the command after the bar.
    if (dest.empty() || dest == ":timeout")
        port.set_fault(machine::PortFault::timeout);
    else if (dest == ":ioerror")
        port.set_fault(machine::PortFault::io_error);
    else if (dest[0] == '|')
        port.send_to_command(dest.substr(1));
    else
        port.send_to_file(dest);
}

} // namespace

PlayerOptions parse_player_options(const std::vector<std::string>& args) {
    PlayerOptions options;
    bool page_given = false;
    size_t i = 0;
    // value_of advances the shared index i when it takes the next argument, so the loop then steps
    // over that value.
    auto value_of = [&](const std::string& option, const std::string* inline_value) -> std::string {
        if (inline_value) return *inline_value;
        if (i + 1 >= args.size()) throw UsageError(option + " needs a value");
        return args[++i];
    };
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            ++i;
            break;
        }
        // Anything shorter than two characters or not starting with '--' ends the options as FILE,
        // so a lone '-' is a file name.
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) break; // FILE
        // The name is everything before the first '='; with no '=' inline_value stays null, which
        // is how the flags tell '--mono' from '--mono='.
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const std::string inline_text = equals == std::string::npos ? "" : arg.substr(equals + 1);
        const std::string* inline_value = equals == std::string::npos ? nullptr : &inline_text;
        auto no_value = [&] {
            if (inline_value) throw UsageError(name + " takes no value");
        };
        if (name == "--help") {
            no_value();
            options.help = true;
        } else if (name == "--mono") {
            no_value();
            options.mono = true;
        } else if (name == "--screen") {
            no_value();
            options.screen = true;
        } else if (name == "--page") {
            options.page = parse_page(value_of(name, inline_value));
            page_given = true;
        } else if (name == "--engine") {
            options.engine = parse_engine(value_of(name, inline_value));
        } else if (name == "--keys") {
            options.keys = value_of(name, inline_value);
        } else if (name == "--dump") {
            options.dump = value_of(name, inline_value);
            if (options.dump->empty()) throw UsageError("--dump needs a file name");
        } else {
            bool port = false;
            for (int p = 0; p < 4; ++p) {
                if (name != port_options[p]) continue;
                options.ports[p] = check_destination(name, value_of(name, inline_value));
                port = true;
            }
            if (!port) throw UsageError("unknown option " + name);
        }
    }
    // The check runs after the loop, so the order of --mono and --page does not matter, and --page
    // 0 is accepted with --mono.
    if (options.mono && page_given && options.page != 0)
        throw UsageError("--page selects a page of colour mode 3; the monochrome screen has one page");
    // Each argument after FILE is added with one blank before it, so 'book f.bk 3' gives the tail
    // ' 3', and the leading blank counts towards the limit.
    if (i < args.size()) options.file = args[i++];
    for (; i < args.size(); ++i) options.command_tail += " " + args[i];
    if (options.command_tail.size() > max_command_tail)
        throw UsageError("the arguments make a command tail of " + std::to_string(options.command_tail.size()) +
                         " characters; DOS passes at most " + std::to_string(max_command_tail));
    return options;
}

int run_book_player(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    PlayerOptions options;
    std::unique_ptr<machine::KeyScript> script;
    try {
        options = parse_player_options(args);
        if (options.keys) script = std::make_unique<machine::KeyScript>(*options.keys);
    } catch (const std::exception& e) { // UsageError, and an unknown key name
        err << "book: " << e.what() << "\nTry 'book --help'.\n";
        return status::usage;
    }
    // --help is answered only after the whole command line has parsed, so a bad option beside it
    // still gives the usage status.
    if (options.help) {
        out << usage_text;
        return 0;
    }

    const std::string path = options.file.empty() ? BUNDLED_BOOK : options.file;
    std::string read_error;
    const std::vector<uint8_t> file = read_file(path, &read_error);
    if (!read_error.empty()) {
        err << "book: " << path << " " << read_error << "\n";
        return status::unreadable;
    }
    // check_book_file returns an empty string for a file the reader can run, and a reason
    // otherwise.
    if (const std::string fault = tools::check_book_file(file); !fault.empty()) {
        err << "book: " << path << " is not a book file the reader can run: " << fault << "\n";
        return status::not_a_book;
    }

    machine::MachineOptions machine_options;
    machine_options.mono = options.mono;
    machine_options.active_page = options.page;
    machine_options.virtual_clock = script != nullptr; // a person reads in real time
    machine::Machine pc(machine_options);
    try {
        // Loading may still refuse a file that passed the check; that is reported the same way as
        // a failed check.
        pc.load(file, options.command_tail);
    } catch (const machine::LoadError& e) {
        err << "book: " << path << " is not a book file the reader can run: " << e.what() << "\n";
        return status::not_a_book;
    }
    try {
        // Any exception while setting up a port ends the player with the output status before the
        // book runs.
        for (int p = 0; p < 4; ++p) set_up_port(pc.port(machine::PortId(p)), options.ports[p]);
    } catch (const std::exception& e) {
        err << "book: " << e.what() << "\n";
        return status::output_failed;
    }
    // Without a key script a person reads the book at the terminal.
    std::unique_ptr<console::Console> terminal;
    if (script) {
        // The machine gets a raw pointer to the script, which this function keeps alive until it
        // returns.
        pc.set_key_source(script.get());
    } else {
        try {
            terminal = std::make_unique<console::Console>(pc);
        } catch (const console::TerminalError& e) {
            err << "book: no terminal to read in: " << e.what()
                << "; give the keys with --keys \"KEY ...\" instead\n";
            return status::needs_terminal;
        }
    }

    // end starts as fault only to have a value; when run_book throws, the player returns before
    // end is read.
    machine::RunEnd end = machine::RunEnd::fault;
    std::string engine_error;
    try {
        end = run_book(pc, options.engine);
    } catch (const std::exception& e) { // the engine could not start
        engine_error = e.what();
    }
    if (terminal) terminal->close(); // the terminal is back before anything is said on it
    if (!engine_error.empty()) {
        err << "book: " << engine_error << "\n";
        return status::fault;
    }

    // A terminated run exits with the book's own code, a run whose key script ran out with the
    // keys status, and any other end with the fault status.
    int result = end == machine::RunEnd::terminated ? pc.exit_code()
                 : end == machine::RunEnd::keys_ran_out ? status::keys_ran_out
                                                       : status::fault;
    if (end == machine::RunEnd::fault)
        err << (options.engine == Engine::x86 ? "book: the book's code failed on the x86 engine: "
                                              : "book: the run ended in a fault: ")
            << pc.fault_message() << "\n";
    // Every port is closed after the run, and a destination error on any of them replaces the
    // status even when the book ended normally.
    for (int p = 0; p < 4; ++p) {
        machine::Port& port = pc.port(machine::PortId(p));
        port.close();
        if (!port.destination_error().empty()) {
            err << "book: " << port_names[p] << ": " << port.destination_error() << "\n";
            result = status::output_failed;
        }
    }
    // The screen and the dump come from the machine's final state whatever the run's end, and a
    // failed dump also replaces the status.
    if (options.screen) out << pc.screen_text();
    if (options.dump) {
        const auto page = pc.text_page();
        try {
            tools::write_file_atomically(*options.dump, page);
        } catch (const std::exception& e) {
            err << "book: " << e.what() << "\n";
            result = status::output_failed;
        }
    }
    return result;
}

} // namespace players
