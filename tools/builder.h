// The command line that every builder shares:
//
//   NAME SOURCE -o FILE.EXE
//
// -h or --help prints the usage on standard output; options may stand before or after SOURCE,
// and "--" ends them (for a SOURCE that begins with '-'). The source is read whole, built, and
// the output written as formats/output_file.h says: a regular file holds either its old content
// or the whole new file, never a part. A source that is refused is reported with every fault
// found, one line each ("SOURCE:LINE: reason"), and nothing is written.
#pragma once
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// Exit statuses of a builder.
namespace builder_status {
inline constexpr int written = 0;
inline constexpr int refused = 1; // the source was refused, or a file could not be read or written
inline constexpr int usage = 64;  // a bad command line, as the players say it
inline constexpr int output_failed = 74; // standard output (the usage) could not be written
} // namespace builder_status

// A builder: its name, its usage text and how it turns a source into an output file.
struct Builder {
    std::string_view name;  // "mkbook": in messages
    std::string_view usage; // the --help text, lines of at most 79 columns
    // The output file's bytes from the source's text. Throws SourceError (the faults of the
    // source) or std::runtime_error (anything else that stops the build).
    std::vector<uint8_t> (*build)(std::string_view source);
    std::string_view source_name = "SOURCE"; // what the usage calls the input ("SCRIPT")
};

// The usage of a reader's builder (mkbook, mkroll): its synopsis and options, `source_format`
// (the lines that describe its source's directives, each ended by a newline), the markup of
// the text and the exit statuses. `publication` is "book" or "roll".
std::string reader_builder_usage(std::string_view name, std::string_view publication,
                                 std::string_view source_format);
// The usage lines of the settings that every reader's source takes alike.
inline constexpr std::string_view reader_settings_usage =
    "  @colours B0 ... B9        the colour table: ten hexadecimal attribute bytes\n"
    "  @mono_colours B0 ... B9   the table of a monochrome screen\n"
    "  @screen_shift 0|8         8 moves the whole layout four columns right\n"
    "  @ask_before_quit yes|no   Esc asks \"Quit (Y/N)?\" first\n"
    "  @print_enabled yes|no     P opens the print dialog\n";

// A source larger than this is refused unread: no publication's source comes near it.
constexpr size_t max_source_size = 16 << 20;

// The whole program: parses args (without the program name), builds, writes the usage to out
// and messages to err, and gives back the exit status.
int run_builder(const Builder& builder, const std::vector<std::string>& args, std::ostream& out,
                std::ostream& err);

// The main of a builder program: run_builder with its arguments, standard output and error.
int builder_main(const Builder& builder, int argc, char** argv);

// A built file that passes the check its player makes before it runs one (`check` gives back
// an empty string); else std::runtime_error: a builder never writes a file its player refuses.
std::vector<uint8_t> checked_file(std::vector<uint8_t> file, std::string (*check)(std::span<const uint8_t>));

} // namespace tools
