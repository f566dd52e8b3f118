// mkbook SOURCE -o FILE.EXE: builds a book file from a UTF-8 source (mkbook --help).
#include "formats/book_check.h"
#include "tools/book_build.h"
#include "tools/book_source.h"
#include "tools/builder.h"

namespace {

// The source's directives, for the usage.
const std::string usage = tools::reader_builder_usage(
    "mkbook", "book",
    std::string("The source: settings first, then the chapters. A line that begins with '@' is a\n"
                "directive; \"@@\" begins a text line with a literal '@'.\n"
                "  @title TEXT               the book's title (required; up to 77 cells)\n") +
        std::string(tools::reader_settings_usage) +
        "  @hide_line_number yes|no  @hide_chapter_numbers yes|no\n"
        "  @open_on_index yes|no     open on the chapter index, not on chapter 1\n"
        "  @page_lines N             printed lines per page (60)\n"
        "  @chapter TITLE            starts a chapter (up to 60 characters); the lines\n"
        "                            below it are its text, at most 77 columns each\n");

// Parsing, building and checking run in that order, each on what the step before gives back: the
// parsed book feeds build_book_file, whose file then goes through checked_file with
// formats::check_book_file.
std::vector<uint8_t> build(std::string_view source) {
    return tools::checked_file(tools::build_book_file(tools::parse_book_source(source)), formats::check_book_file);
}

} // namespace

// builder_main gets the tool's name, the usage text and the build step; no operand name is given,
// unlike mkintro's SCRIPT.
int main(int argc, char** argv) { return tools::builder_main({"mkbook", usage, build}, argc, argv); }
