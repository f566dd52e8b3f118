#include "tools/builder.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>

#include "tools/input_file.h"
#include "tools/output_file.h"
#include "tools/source_reading.h"

namespace tools {
namespace {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BuilderArgs {
    std::string source, output;
    bool help = false;
};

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
    if (parsed.help) return parsed;
    if (parsed.source.empty()) throw UsageError("no " + source_name + " given");
    if (parsed.output.empty()) throw UsageError("no output file given (-o FILE.EXE)");
    return parsed;
}

// True when both paths name one existing file.
bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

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

int run_builder(const Builder& builder, const std::vector<std::string>& args, std::ostream& out,
                std::ostream& err) {
    const std::string name(builder.name);
    BuilderArgs parsed;
    try {
        parsed = parse_args(args, std::string(builder.source_name));
        if (!parsed.help && same_file(parsed.source, parsed.output))
            throw UsageError("the output file " + parsed.output + " is the source itself");
        if (!parsed.help && is_directory(parsed.output))
            throw UsageError("the output " + parsed.output + " is a directory; give the path of a file");
    } catch (const UsageError& e) {
        err << name << ": " << e.what() << "\nTry '" << name << " --help'.\n";
        return builder_status::usage;
    }
    if (parsed.help) {
        out << builder.usage;
        return builder_status::written;
    }

    std::vector<uint8_t> source;
    try {
        source = read_input_file(parsed.source, max_source_size);
    } catch (const InputError& e) {
        err << name << ": " << parsed.source << ' ' << e.what() << '\n';
        return builder_status::refused;
    }
    try {
        const auto file = builder.build(std::string_view(reinterpret_cast<const char*>(source.data()), source.size()));
        write_file_atomically(parsed.output, file);
    } catch (const SourceError& e) {
        report(e, parsed.source, err);
        return builder_status::refused;
    } catch (const std::exception& e) {
        err << name << ": " << e.what() << '\n';
        return builder_status::refused;
    }
    return builder_status::written;
}

} // namespace tools
