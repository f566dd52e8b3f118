// The players' run: the file read and checked, the simulated PC set up with its ports and its
// key source (a person at the terminal or a key script), the run on an engine, and what the
// run's end means for the exit status.
#include "players/player.h"

#include <memory>

#include "formats/input_file.h"
#include "formats/output_file.h"
#include "machine/key_script.h"
#include "machine/x86_engine.h"
#include "pc/host/native_run.h"
#include "players/child_run.h"
#include "players/held_output.h"
#include "players/run_report.h"

namespace players {
namespace {

constexpr size_t max_file_size = 1 << 20; // far beyond any program file of one segment

const char* const port_names[4] = {"LPT1", "LPT2", "COM1", "COM2"};
const char* const port_options[4] = {"--lpt1", "--lpt2", "--com1", "--com2"};

// Print commands' standard output and error, held while the terminal shows the program.
struct CommandOutput {
    HeldOutput output, error;
};

void set_up_port(machine::Port& port, const std::string& dest, const CommandOutput* held) {
    if (dest.empty() || dest == ":timeout")
        port.set_fault(machine::PortFault::timeout);
    else if (dest == ":ioerror")
        port.set_fault(machine::PortFault::io_error);
    else if (dest[0] == '|')
        port.send_to_command(dest.substr(1), held ? held->output.fd() : -1, held ? held->error.fd() : -1);
    else
        port.send_to_file(dest);
}

// Ends the print commands and shows what they said while it was held.
void close_ports(machine::Machine& pc, const CommandOutput* held, std::ostream& out, std::ostream& err) {
    for (int p = 0; p < 4; ++p) pc.port(machine::PortId(p)).close();
    if (!held) return;
    out << held->output.text();
    out.flush();
    err << held->error.text();
}

// The file the player was given, read and checked; empty when it was refused (`status` says
// why).
std::vector<uint8_t> read_program_file(const Program& program, const std::string& path, std::ostream& err,
                                       int& status) {
    const std::string name(program.name);
    std::vector<uint8_t> file;
    try {
        file = tools::read_input_file(path, max_file_size);
    } catch (const tools::InputError& e) {
        err << name << ": " << path << " " << e.what() << "\n";
        status = status::unreadable;
        return {};
    }
    const std::string fault = program.kind->check(file);
    if (fault.empty()) return file;
    if (const FileKind* other = other_kind_of(file, *program.kind))
        err << name << ": " << path << " is " << a_kind(*other) << ", not " << a_kind(*program.kind)
            << "; run it with " << other->program << "\n";
    else
        err << name << ": " << path << " is not " << a_kind(*program.kind) << " that " << name
            << " can run: " << fault << "\n";
    status = status::wrong_file;
    return {};
}

// A player never writes over the file it plays: not by --dump, nor by a port's FILE, also not
// through a link or another path to it. Throws UsageError.
void spare_the_played_file(const PlayerOptions& options, const std::string& played) {
    const auto refuse_same = [&](const std::string& option, const std::string& path) {
        if (tools::same_file(path, played))
            throw UsageError(option + " " + path + " names the file being played, " + played + "; give another file");
    };
    if (options.dump) refuse_same("--dump", *options.dump);
    for (int p = 0; p < 4; ++p) {
        const std::string& dest = options.ports[p];
        if (!dest.empty() && dest[0] != '|' && dest[0] != ':') refuse_same(port_options[p], dest);
    }
}

// The run itself, on a simulated PC whose ports are set up: the terminal (or the key script),
// the engine, and what the run left.
RunReport run_on_pc(machine::Machine& pc, const Program& program, PlayerOptions& options, machine::KeyScript* script,
                    machine::CodePlace* code_place) {
    RunReport report;
    // Without a key script a person uses the program at the terminal.
    std::unique_ptr<console::Console> terminal;
    if (script) {
        pc.set_key_source(script);
    } else {
        options.console.keep_last_screen = program.keep_last_screen;
        try {
            terminal = std::make_unique<console::Console>(pc, options.console);
        } catch (const console::TerminalError& e) {
            report.terminal_error = e.what();
            return report;
        }
    }
    try {
        report.end = run_program(pc, program, options.engine, {.code_place = code_place});
    } catch (const std::exception& e) { // the engine could not start
        report.engine_error = e.what();
    }
    if (terminal) terminal->close(); // the terminal is back before anything is said on it
    report.exit_code = pc.exit_code();
    report.fault_message = pc.fault_message();
    report.screen_text = pc.screen_text();
    const auto page = pc.text_page();
    report.text_page.assign(page.begin(), page.end());
    for (int p = 0; p < 4; ++p) report.port_errors[p] = pc.port(machine::PortId(p)).destination_error();
    return report;
}

} // namespace

machine::RunEnd run_program(machine::Machine& machine, const Program& program, Engine engine,
                            const machine::X86Options& x86) {
    if (engine == Engine::x86) return machine::run_x86(machine, x86);
    return pc::host::run_native(machine, program.native_entry);
}

int run_player(const Program& program, const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err) {
    const std::string name(program.name);
    PlayerOptions options;
    std::unique_ptr<machine::KeyScript> script;
    std::string path;
    try {
        options = parse_player_options(program, args);
        if (options.keys) script = std::make_unique<machine::KeyScript>(*options.keys);
        path = options.file.empty() ? std::string(program.bundled_file) : options.file;
        if (!options.help) spare_the_played_file(options, path);
    } catch (const std::exception& e) { // UsageError, and an unknown key name
        err << name << ": " << e.what() << "\nTry '" << name << " --help'.\n";
        return status::usage;
    }
    if (options.help) {
        out << usage_text(program);
        return 0;
    }

    int refused = 0;
    const std::vector<uint8_t> file = read_program_file(program, path, err, refused);
    if (refused) return refused;

    options.machine.virtual_clock = script != nullptr; // a person reads in real time
    machine::Machine pc(options.machine);
    try {
        pc.load(file, options.command_tail);
    } catch (const machine::LoadError& e) {
        err << name << ": " << path << " is not " << a_kind(*program.kind) << " that " << name
            << " can run: " << e.what() << "\n";
        return status::wrong_file;
    }
    // While the terminal shows the program, what a print command says would land on its screen.
    std::unique_ptr<CommandOutput> held;
    for (const std::string& dest : options.ports)
        if (!script && !held && dest.starts_with('|')) held = std::make_unique<CommandOutput>();
    try {
        for (int p = 0; p < 4; ++p) set_up_port(pc.port(machine::PortId(p)), options.ports[p], held.get());
    } catch (const std::exception& e) {
        err << name << ": " << e.what() << "\n";
        return status::output_failed;
    }

    // The file's own code runs under the emulator library in a child (players/child_run.h),
    // which takes over the ports' destinations as they are; this process closes them after it.
    RunReport report;
    if (options.engine == Engine::native) {
        report = run_on_pc(pc, program, options, script.get(), nullptr);
    } else {
        std::string failure;
        try {
            const ChildEnd child = run_in_child([&](machine::CodePlace& place) {
                return to_bytes(run_on_pc(pc, program, options, script.get(), &place));
            });
            std::optional<RunReport> handed_over;
            if (child.finished) handed_over = report_from_bytes(child.handed_over);
            if (handed_over)
                report = std::move(*handed_over);
            else
                failure = "the file's code failed on the x86 engine: the emulator itself failed (" +
                          (child.finished ? std::string("an incomplete report") : child.failure) +
                          ") in or right after the code from " + machine::describe_place(child.place);
        } catch (const std::exception& e) { // no child could be started
            failure = e.what();
        }
        if (!failure.empty()) {
            close_ports(pc, held.get(), out, err);
            err << name << ": " << failure << "\n";
            return status::fault;
        }
    }
    if (!report.terminal_error.empty()) {
        close_ports(pc, held.get(), out, err);
        err << name << ": no terminal to run in: " << report.terminal_error
            << "; give the keys with --keys \"KEY ...\" instead\n";
        return status::needs_terminal;
    }
    if (!report.engine_error.empty()) {
        close_ports(pc, held.get(), out, err);
        err << name << ": " << report.engine_error << "\n";
        return status::fault;
    }

    int result = status::fault;
    std::string end_message;
    switch (report.end) {
    case machine::RunEnd::terminated: result = report.exit_code; break;
    case machine::RunEnd::keys_ran_out: result = status::keys_ran_out; break;
    case machine::RunEnd::stopped:
        end_message = "ended while the terminal was smaller than the 80 x 25 characters it needs";
        result = status::terminal_too_small;
        break;
    case machine::RunEnd::fault:
    case machine::RunEnd::running:
        end_message = (options.engine == Engine::x86 ? "the file's code failed on the x86 engine: "
                                                     : "the run ended in a fault: ") +
                      report.fault_message;
        break;
    }
    close_ports(pc, held.get(), out, err);
    if (!end_message.empty()) err << name << ": " << end_message << "\n";
    for (int p = 0; p < 4; ++p) {
        // A destination that failed while it took bytes (in the child, on the x86 engine), or
        // as it was closed.
        const std::string& error =
            report.port_errors[p].empty() ? pc.port(machine::PortId(p)).destination_error() : report.port_errors[p];
        if (!error.empty()) {
            err << name << ": " << port_names[p] << ": " << error << "\n";
            result = status::output_failed;
        }
    }
    if (options.screen) out << report.screen_text;
    if (options.dump) {
        const auto* page = reinterpret_cast<const uint8_t*>(report.text_page.data());
        out.flush(); // a dump to /dev/stdout comes behind the screen
        try {
            tools::write_output_file(*options.dump, {page, report.text_page.size()});
        } catch (const std::exception& e) {
            err << name << ": " << e.what() << "\n";
            result = status::output_failed;
        }
    }
    return result;
}

} // namespace players
