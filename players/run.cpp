// The players' run, in four steps: read (the command line, and the file read and checked),
// prepare (the simulated PC with the file loaded and its ports connected), run (with its key
// source, a person at the terminal or a key script, on an engine), and report (what the run's
// end means for the messages, the output and the exit status).
#include "players/player.h"

#include <memory>

#include "formats/input_file.h"
#include "formats/output_file.h"
#include "machine/key_script.h"
#include "machine/x86_engine.h"
#include "pc/host/native_run.h"
#include "players/child_run.h"
#include "players/run_report.h"

namespace players {
namespace {

constexpr size_t max_file_size = 1 << 20; // far beyond any program file of one segment

// What the command line asks for, with the file it names.
struct Request {
    PlayerOptions options;
    std::unique_ptr<machine::KeyScript> script; // none: a person at the terminal
    std::string path;                           // the file to run
    std::vector<uint8_t> file;
};

// A player never writes over the file it plays: not by --dump, nor by a port's FILE, also not
// through a link or another path to it. Nor does --dump write over a port's FILE, which would
// lose the printout and what the file held before. Throws UsageError.
void spare_the_files_it_reads_and_prints(const PlayerOptions& options, const std::string& played) {
    const auto refuse_same = [&](const std::string& option, const std::string& path) {
        if (formats::same_file(path, played))
            throw UsageError(option + " " + path + " names the file being played, " + played + "; give another file");
    };
    if (options.dump) refuse_same("--dump", *options.dump);
    for (int p = 0; p < port_count; ++p) {
        if (options.ports[p].kind != PortDestination::Kind::file) continue;
        const std::string& printed = options.ports[p].target;
        refuse_same(port_options[p], printed);
        if (options.dump && formats::same_destination(*options.dump, printed))
            throw UsageError("--dump " + *options.dump + " names the file that " + port_options[p] + " prints to, " +
                             printed + "; give another file");
    }
}

// Throws UsageError, and std::invalid_argument naming an unknown key.
Request read_command_line(const Program& program, const std::vector<std::string>& args) {
    Request request;
    request.options = parse_player_options(program, args);
    if (request.options.keys) request.script = std::make_unique<machine::KeyScript>(*request.options.keys);
    request.options.machine.virtual_clock = request.script != nullptr; // a person reads in real time
    request.path = request.options.file.empty() ? std::string(program.bundled_file) : request.options.file;
    if (!request.options.help) spare_the_files_it_reads_and_prints(request.options, request.path);
    return request;
}

// The file, read and checked into request.file; 0, or the status with which it is refused.
int read_program_file(const Program& program, Request& request, std::ostream& err) {
    const std::string name(program.name);
    const std::string& path = request.path;
    try {
        request.file = formats::read_input_file(path, max_file_size);
    } catch (const formats::InputError& e) {
        err << name << ": " << path << " " << e.what() << "\n";
        return status::unreadable;
    }
    const std::string fault = program.kind->check(request.file);
    if (fault.empty()) return 0;
    if (const FileKind* other = other_kind_of(request.file, *program.kind))
        err << name << ": " << path << " is " << a_kind(*other) << ", not " << a_kind(*program.kind)
            << "; run it with " << other->program << "\n";
    else
        err << name << ": " << path << " is not " << a_kind(*program.kind) << " that " << name
            << " can run: " << fault << "\n";
    return status::wrong_file;
}

// Read: the command line and the file. The status with which the player ends here (a usage
// error, --help, a file it refuses), or none.
std::optional<int> read(const Program& program, const std::vector<std::string>& args, Request& request,
                        std::ostream& out, std::ostream& err) {
    const std::string name(program.name);
    try {
        request = read_command_line(program, args);
    } catch (const std::exception& e) {
        err << name << ": " << e.what() << "\nTry '" << name << " --help'.\n";
        return status::usage;
    }
    if (request.options.help) {
        out << usage_text(program);
        return 0;
    }
    if (const int refused = read_program_file(program, request, err)) return refused;
    return std::nullopt;
}

// Prepare: the file loaded on the simulated PC and its ports connected. The status with which
// the player ends here, or none.
std::optional<int> prepare(machine::Machine& pc, ConnectedPorts& ports, const Program& program,
                           const Request& request, std::ostream& out, std::ostream& err) {
    const std::string name(program.name);
    try {
        pc.load(request.file, request.options.command_tail);
    } catch (const machine::LoadError& e) {
        err << name << ": " << request.path << " is not " << a_kind(*program.kind) << " that " << name
            << " can run: " << e.what() << "\n";
        return status::wrong_file;
    }
    try {
        ports.connect(pc, request.options.ports, !request.script);
    } catch (const std::exception& e) {
        // A print command started for another port has run: what it wrote is shown.
        ports.close(pc, out, err);
        err << name << ": " << e.what() << "\n";
        return status::output_failed;
    }
    return std::nullopt;
}

// The run itself, on the prepared PC: the terminal (or the key script), the engine, and what
// the run left.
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
    for (int p = 0; p < port_count; ++p) report.port_errors[p] = pc.port(machine::PortId(p)).destination_error();
    return report;
}

// Run: on the native engine here. On the x86 engine the file's own code runs under the
// emulator library in a child (players/child_run.h), which takes over the ports' destinations
// as they are and hands the report back. The child's sinks have written every printed byte by
// the run's end, before the report goes (its port errors are whole); this process's copies of
// them took no byte, and only close the files and wait for the commands.
RunReport run(machine::Machine& pc, const Program& program, Request& request) {
    if (request.options.engine == Engine::native)
        return run_on_pc(pc, program, request.options, request.script.get(), nullptr);
    RunReport failed;
    try {
        // At the terminal the child takes it over; the terminal as it is now is what this
        // process gives back, should the child end without doing so.
        std::optional<console::LentTerminal> lent;
        if (!request.script) lent.emplace(request.options.console.mouse);
        const ChildEnd child = run_in_child(
            [&](machine::CodePlace& place) {
                return to_bytes(run_on_pc(pc, program, request.options, request.script.get(), &place));
            },
            {}, lent ? &*lent : nullptr);
        std::optional<RunReport> handed_over;
        if (child.finished) handed_over = report_from_bytes(child.handed_over);
        if (handed_over) {
            handed_over->child_errors = child.errors;
            return std::move(*handed_over);
        }
        failed.engine_error = failed_child_message(child);
        failed.child_errors = child.errors;
        if (child.by_signal && !is_fault_signal(child.signal_number)) failed.ended_from_outside = child.signal_number;
    } catch (const std::exception& e) { // no child could be started
        failed.engine_error = e.what();
    }
    return failed;
}

// What the end of a run means: the exit status, and a message unless the program ended itself.
struct Ending {
    int status;
    std::string message;
};

Ending ending_of(const RunReport& report, Engine engine) {
    if (!report.terminal_error.empty())
        return {status::needs_terminal, "no terminal to run in: " + report.terminal_error +
                                            "; give the keys with --keys \"KEY ...\" instead"};
    if (!report.engine_error.empty()) return {status::fault, report.engine_error};
    switch (report.end) {
    case machine::RunEnd::terminated: return {report.exit_code, {}};
    case machine::RunEnd::keys_ran_out: return {status::keys_ran_out, {}};
    case machine::RunEnd::stopped:
        return {status::terminal_too_small,
                "ended while the terminal was smaller than the 80 x 25 characters it needs"};
    case machine::RunEnd::fault:
    case machine::RunEnd::running: break;
    }
    return {status::fault, (engine == Engine::x86 ? "the file's code failed on the x86 engine: "
                                                  : "the run ended in a fault: ") +
                               report.fault_message};
}

// The ports' destinations that failed, named; false when one did.
bool report_port_errors(const machine::Machine& pc, const RunReport& report, const std::string& name,
                        std::ostream& err) {
    bool all_well = true;
    for (int p = 0; p < port_count; ++p) {
        // A destination that failed while it took bytes (in the child, on the x86 engine), or
        // as it was closed.
        const std::string& error =
            report.port_errors[p].empty() ? pc.port(machine::PortId(p)).destination_error() : report.port_errors[p];
        if (!error.empty()) {
            err << name << ": " << port_names[p] << ": " << error << "\n";
            all_well = false;
        }
    }
    return all_well;
}

// --dump: the text page written to `path`; false when it could not be.
bool write_dump(const std::string& path, const RunReport& report, const std::string& name, std::ostream& out,
                std::ostream& err) {
    const auto* page = reinterpret_cast<const uint8_t*>(report.text_page.data());
    out.flush(); // a dump to /dev/stdout comes behind the screen
    try {
        formats::write_output_file(path, {page, report.text_page.size()});
    } catch (const std::exception& e) {
        err << name << ": " << e.what() << "\n";
        return false;
    }
    return true;
}

// Report: the ports closed (a print command's held output shown), the message of an end that
// is not the program's own, the destinations that failed, --screen and --dump. Gives back the
// exit status.
int report(machine::Machine& pc, ConnectedPorts& ports, const Program& program, const PlayerOptions& options,
           const RunReport& ran, std::ostream& out, std::ostream& err) {
    const std::string name(program.name);
    if (ran.ended_from_outside != 0) { // as if the signal had been sent to the player
        err << name << ": " << ran.engine_error << "\n" << ran.child_errors << std::flush;
        end_by_signal(ran.ended_from_outside);
    }
    const Ending ending = ending_of(ran, options.engine);
    ports.close(pc, out, err);
    if (!ending.message.empty()) err << name << ": " << ending.message << "\n";
    err << ran.child_errors;
    if (!ran.terminal_error.empty() || !ran.engine_error.empty()) return ending.status; // nothing ran to an end
    int result = ending.status;
    if (!report_port_errors(pc, ran, name, err)) result = status::output_failed;
    if (options.screen) out << ran.screen_text;
    if (options.dump && !write_dump(*options.dump, ran, name, out, err)) result = status::output_failed;
    return result;
}

} // namespace

machine::RunEnd run_program(machine::Machine& machine, const Program& program, Engine engine,
                            const machine::X86Options& x86) {
    if (engine == Engine::x86) return machine::run_x86(machine, x86);
    return pc::host::run_native(machine, program.native_entry);
}

int run_player(const Program& program, const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err) {
    Request request;
    if (const std::optional<int> ended = read(program, args, request, out, err)) return *ended;
    machine::Machine pc(request.options.machine);
    ConnectedPorts ports;
    if (const std::optional<int> ended = prepare(pc, ports, program, request, out, err)) return *ended;
    const RunReport ran = run(pc, program, request);
    return report(pc, ports, program, request.options, ran, out, err);
}

} // namespace players
