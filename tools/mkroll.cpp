// mkroll SOURCE -o FILE.EXE: builds a roll file from a UTF-8 source (mkroll --help).
#include "formats/roll_check.h"
#include "tools/builder.h"
#include "tools/roll_build.h"
#include "tools/roll_source.h"

namespace {

// The source's directives, for the usage.
const std::string usage = tools::reader_builder_usage(
    "mkroll", "roll",
    std::string("The source: settings first, then the document, one line of the roll for each\n"
                "line. A line that begins with '@' is a directive; \"@@\" begins a text line\n"
                "with a literal '@'. Blank lines among the settings are skipped; those behind\n"
                "the last setting are lines of the document. Each line takes at most 77 columns.\n"
                "  @title TEXT               the roll's title (required; up to 77 cells, fewer\n"
                "                            beside the line counter of a long roll)\n") +
        std::string(tools::reader_settings_usage) +
        "  @hide_line_number yes|no  no line counter on the top border\n"
        "  @page_lines N             printed lines per page (60); 0: a form feed after\n"
        "                            every line\n");

// The roll file is built with build_roll_file's default reader code, formats::roll_reader_code(),
// and then passed with formats::check_roll_file through checked_file.
std::vector<uint8_t> build(std::string_view source) {
    // A SourceError out of parsing or building names a source line: build_roll_file maps the
    // writer's document places back to the lines of the source.
    return tools::checked_file(tools::build_roll_file(tools::parse_roll_source(source)), formats::check_roll_file);
}

} // namespace

// As in mkbook, the braces hold the name, the usage and the build step, and no operand name.
int main(int argc, char** argv) { return tools::builder_main({"mkroll", usage, build}, argc, argv); }
