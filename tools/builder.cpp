/*
 * Runs a builder's command line from arguments to exit status. Arguments are parsed and the output
 * path is checked against the source, then the source is read, bounded by max_source_size, handed
 * to the builder's build function, and the result is written. Each stage maps its failure to a
 * status: a UsageError to usage, an unreadable source, a SourceError or any other exception to
 * refused. builder_main wraps run_builder with the real streams and lets a failed standard output
 * override the status.
 */
#include "tools/builder.h"

#include <iostream>
#include <stdexcept>
#include <sys/stat.h>

#include "formats/file_size_limit.h"
#include "formats/input_file.h"
#include "formats/output_file.h"
#include "formats/standard_output.h"
#include "tools/source_reading.h"

namespace tools {
namespace {

// Keeps command-line faults apart from other failures: run_builder reports them with a hint to
// --help and exits with the usage status.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BuilderArgs {
    std::string source, output;
    bool help = false;
};

// Options are recognised only before "--"; after it every argument, even "-h" or "-o", is taken as
// the source, so "-o out.exe -- -x" gives source "-x". A lone "-" is also a source, since the
// option test needs more than one character.
BuilderArgs parse_args(const std::vector<std::string>& args, const std::string& source_name) {
    BuilderArgs parsed;
    bool options_ended = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!options_ended && (arg == "-h" || arg == "--help")) {
            parsed.help = true;
        } else if (!options_ended && arg == "--") {
            options_ended = true;
        } else if (!options_ended && arg == "-o") {
            // Both a missing argument and an empty one (-o "") are refused.
            if (i + 1 >= args.size()) throw UsageError("-o needs the path of the file to write");
            if (!parsed.output.empty()) throw UsageError("-o is given twice");
            parsed.output = args[++i];
            if (parsed.output.empty()) throw UsageError("-o needs the path of the file to write");
        } else if (!options_ended && arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option " + arg);
        } else if (parsed.source.empty() && !arg.empty()) {
            parsed.source = arg;
        } else {
            throw UsageError(arg.empty() ? "an empty " + source_name
                                         : "one " + source_name + " only, not also '" + arg + "'");
        }
    }
    // With help, a missing source or output is no fault, but anything refused earlier in the loop
    // still throws.
    if (parsed.help) return parsed;
    if (parsed.source.empty()) throw UsageError("no " + source_name + " given");
    if (parsed.output.empty()) throw UsageError("no output file given (-o FILE.EXE)");
    return parsed;
}

// A failing stat, as for an output that does not exist yet, counts as no directory.
bool is_directory(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

void report(const SourceError& e, const std::string& source, std::ostream& err) {
    for (const SourceFault& fault : e.faults) {
        err << source;
        if (fault.line > 0) err << ':' << fault.line;
        err << ": " << fault.reason << '\n';
    }
    if (e.more)
        err << source << ": reading stopped after " << e.faults.size()
            << " faults; more may follow once these are mended\n";
}

} // namespace

std::string reader_builder_usage(std::string_view name, std::string_view publication,
                                 std::string_view source_format) {
    const std::string n(name), p(publication);
    return "Usage: " + n + " SOURCE -o FILE.EXE\n"
           "Writes a " + p + " file, a DOS program that shows the " + p + ", from a UTF-8 source.\n"
           "A refused source is reported with every fault found (up to 20), each with its\n"
           "line, and leaves no output file; FILE.EXE is written whole or not at all.\n"
           "\n"
           "Options:\n"
           "  -o FILE.EXE   the " + p + " file to write (not the source itself)\n"
           "  -h, --help    print this text and exit\n"
           "  --            ends the options, for a SOURCE that begins with '-'; the\n"
           "                options stand before it: -o FILE.EXE -- SOURCE\n"
           "\n" +
           std::string(source_format) +
           "In the text: #B bright, #F blinking, #0-#9 an entry of the colour table,\n"
           "#1 the text colour again, ## a '#'; ~HH (two hexadecimal digits) sets the\n"
           "colour, foreground digit first; #~ shows a '~'. The text is converted to\n"
           "code page 437; the letters \xCE\xB1 \xC3\x9F \xCE\x93 \xCF\x80 \xCE\xA3 \xCF\x83 \xC2\xB5 \xCF\x84 \xCE\xA6 are refused, since their bytes\n"
           "(E0h-E8h) encode blank runs. README.md describes the format in full.\n"
           "\n"
           "Exit status: 0 the " + p + " file was written; 1 the source was refused, or a file\n"
           "could not be read or written; 64 a bad command line; 74 standard output could\n"
           "not be written.\n";
}

int run_builder(const Builder& builder, const std::vector<std::string>& args, std::ostream& out,
                std::ostream& err) {
    const std::string name(builder.name);
    BuilderArgs parsed;
    try {
        parsed = parse_args(args, std::string(builder.source_name));
        // Skipped under help, when the source and output may be empty.
        if (!parsed.help && formats::same_file(parsed.source, parsed.output))
            throw UsageError("the output file " + parsed.output + " is the source itself");
        if (!parsed.help && is_directory(parsed.output))
            throw UsageError("the output " + parsed.output + " is a directory; give the path of a file");
    } catch (const UsageError& e) {
        err << name << ": " << e.what() << "\nTry '" << name << " --help'.\n";
        return builder_status::usage;
    }
    // The usage is printed only after the whole command line parsed without a fault.
    if (parsed.help) {
        out << builder.usage;
        return builder_status::written;
    }

    std::vector<uint8_t> source;
    try {
        // The path is printed before the reason the read gives.
        source = formats::read_input_file(parsed.source, max_source_size);
    } catch (const formats::InputError& e) {
        err << name << ": " << parsed.source << ' ' << e.what() << '\n';
        return builder_status::refused;
    }
    try {
        // The bytes are viewed as characters without a copy; checking that they are UTF-8 is left
        // to build. The output is written only after build returns, so a refused source writes
        // nothing.
        const auto file = builder.build(std::string_view(reinterpret_cast<const char*>(source.data()), source.size()));
        formats::write_output_file(parsed.output, file);
    } catch (const SourceError& e) {
        report(e, parsed.source, err);
        return builder_status::refused;
    } catch (const std::exception& e) {
        err << name << ": " << e.what() << '\n';
        return builder_status::refused;
    }
    return builder_status::written;
}

int builder_main(const Builder& builder, int argc, char** argv) {
    formats::ignore_file_size_signal();
    formats::StandardOutput out;
    // argv[0], the program's name, is left out of the arguments.
    const int status = run_builder(builder, {argv + 1, argv + argc}, out, std::cerr);
    // A failure of standard output takes precedence over any status run_builder gave, a refused
    // one included.
    return out.report_failure(builder.name, std::cerr) ? builder_status::output_failed : status;
}

std::vector<uint8_t> checked_file(std::vector<uint8_t> file, std::string (*check)(std::span<const uint8_t>)) {
    // An empty string from check means the file passed; anything else becomes the message.
    if (const std::string fault = check(file); !fault.empty())
        throw std::runtime_error("the built file fails its own check: " + fault);
    return file;
}

} // namespace tools
