// The players' command line: the common options a program takes, its own options, FILE and the
// ARGUMENTs behind it.
#include "players/player.h"

#include "machine/key_script.h"

namespace players {
namespace {

// The tail is counted with its leading blank: one argument of 125 characters makes 126 and passes,
// while one of 126 makes 127 and is refused.
constexpr size_t max_command_tail = 126; // DOS ends the tail with CR at offset 0xFF

Engine parse_engine(const std::string& value) {
    if (value == "native") return Engine::native;
    if (value == "x86") return Engine::x86;
    throw UsageError("--engine is native or x86, not '" + value + "'");
}

// Only a single digit is taken, so "07" and "8" are both refused and the result is always 0 to 7;
// for example, "3" gives 3.
uint8_t parse_page(const std::string& value) {
    if (value.size() != 1 || value[0] < '0' || value[0] > '7')
        throw UsageError("--page takes a display page from 0 to 7, not '" + value + "'");
    return uint8_t(value[0] - '0');
}

// The destination that `option` (one of port_options) gives as `value`.
PortDestination parse_port_destination(const std::string& option, const std::string& value) {
    using Kind = PortDestination::Kind;
    if (value.empty()) throw UsageError(option + " needs a destination");
    // The two port statuses are matched before the ':' check below, so any other value beginning
    // with ':' is refused rather than taken as a file name.
    if (value == ":timeout") return {Kind::timeout, {}};
    if (value == ":ioerror") return {Kind::io_error, {}};
    if (value[0] == ':') throw UsageError(option + " " + value + ": a port status is :timeout or :ioerror");
    // Any value not beginning with '|' is a file name, blanks included.
    if (value[0] != '|') return {Kind::file, value};
    // A value of only blanks and bars, such as "|" or "| |", names no command; otherwise
    // everything after the first '|' is kept, so "|lp -d x" gives "lp -d x".
    if (value.find_first_not_of(" |") == std::string::npos)
        throw UsageError(option + " " + value + ": no command after '|'");
    return {Kind::command, value.substr(1)};
}

// One option of the command line, "--name value", "--name=value" or "--name".
class OptionReader {
public:
    // The name is the text before the first '=': "--page=3" gives "--page" with the value "3", and
    // "--keys=a=b" gives the value "a=b". `at` is the caller's index, so value() moves it past the
    // argument it takes.
    OptionReader(const std::vector<std::string>& args, size_t& at) : args_(args), at_(at) {
        const std::string& arg = args[at];
        const size_t equals = arg.find('=');
        name = arg.substr(0, equals);
        if (equals != std::string::npos) inline_value_ = arg.substr(equals + 1);
    }
    std::string value() {
        if (inline_value_) return *inline_value_;
        // Without an inline value the next argument is the value, whatever it looks like, even
        // "--mono".
        if (at_ + 1 >= args_.size()) throw UsageError(name + " needs a value");
        return args_[++at_];
    }
    void no_value() const {
        // Only an inline value is refused; the next argument is left for the caller.
        if (inline_value_) throw UsageError(name + " takes no value");
    }
    std::string name;

private:
    const std::vector<std::string>& args_;
    size_t& at_;
    std::optional<std::string> inline_value_;
};

// Reads a common option the program takes into `options`; false when `option` is none.
bool read_common(OptionReader& option, unsigned taken, PlayerOptions& options, bool& page_given) {
    const std::string& name = option.name;
    if ((taken & common::mono) && name == "--mono") {
        option.no_value();
        options.machine.mono = true;
    } else if ((taken & common::page) && name == "--page") {
        options.machine.active_page = parse_page(option.value());
        page_given = true;
    } else if ((taken & common::screen) && name == "--screen") {
        option.no_value();
        options.screen = true;
    } else if ((taken & common::engine) && name == "--engine") {
        options.engine = parse_engine(option.value());
    } else if ((taken & common::keys) && name == "--keys") {
        options.keys = option.value();
    } else if ((taken & common::dump) && name == "--dump") {
        options.dump = option.value();
        // An empty name can come from "--dump=" or from an empty argument.
        if (options.dump->empty()) throw UsageError("--dump needs a file name");
    } else {
        if (!(taken & common::ports)) return false;
        for (int p = 0; p < port_count; ++p) {
            if (name != port_options[p]) continue;
            options.ports[p] = parse_port_destination(name, option.value());
            return true;
        }
        return false;
    }
    return true;
}

} // namespace

PlayerOptions parse_player_options(const Program& program, const std::vector<std::string>& args) {
    PlayerOptions options;
    bool page_given = false;
    size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            ++i;
            break;
        }
        // A lone "-" or any argument not beginning with '-' ends the options and is FILE.
        if (arg.size() < 2 || arg[0] != '-') break; // FILE
        // Only the exact "-h" is taken; "-h=x" reaches the reader below and is refused as unknown.
        if (arg == "-h") {
            options.help = true;
            continue;
        }
        OptionReader option(args, i);
        if (option.name == "--help") {
            option.no_value();
            options.help = true;
            continue;
        }
        if (read_common(option, program.options, options, page_given)) continue;
        bool extra = false;
        for (const ExtraOption& e : program.extra_options) {
            if (option.name != e.name) continue;
            if (e.value_name.empty()) option.no_value();
            e.apply(options, e.value_name.empty() ? std::string() : option.value());
            extra = true;
        }
        if (!extra) throw UsageError("unknown option " + option.name);
    }
    // This check and the one below run after the loop, so the order of --keys, --mono and --page
    // on the line does not matter.
    if (options.keys && !program.takes_mouse_steps)
        if (const std::string_view step = machine::first_mouse_step(*options.keys); !step.empty())
            throw UsageError("--keys: " + std::string(program.name) + " reads no mouse, so the step '" +
                             std::string(step) + "' cannot be taken");
    // Only an explicit nonzero page is refused with --mono; "--page 0" passes.
    if (options.machine.mono && page_given && options.machine.active_page != 0)
        throw UsageError("--page selects a page of colour mode 3; the monochrome screen has one page");
    // After "--", the next argument is FILE even if it begins with '-'.
    if (i < args.size()) {
        options.file = args[i++];
        if (options.file.empty()) throw UsageError("FILE is empty");
    }
    if (i < args.size() && !program.takes_arguments)
        throw UsageError("no ARGUMENT may follow FILE, not '" + args[i] + "' (options stand before FILE)");
    // Each argument adds a blank and itself: "12" and "x" give " 12 x", five characters.
    for (; i < args.size(); ++i) options.command_tail += " " + args[i];
    if (options.command_tail.size() > max_command_tail)
        throw UsageError("the arguments make a command tail of " + std::to_string(options.command_tail.size()) +
                         " characters; DOS passes at most " + std::to_string(max_command_tail));
    return options;
}

} // namespace players
