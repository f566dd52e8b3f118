// mkbook SOURCE -o FILE.EXE: builds a book file from a UTF-8 source (mkbook --help).
#include <iostream>
#include <stdexcept>

#include "tools/book_check.h"
#include "tools/book_image.h"
#include "tools/book_source.h"
#include "tools/builder.h"

namespace {

constexpr const char* usage =
    "Usage: mkbook SOURCE -o FILE.EXE\n"
    "Writes a book file, a DOS program that shows the book, from a UTF-8 source.\n"
    "A refused source is reported with every fault found (up to 20), each with its\n"
    "line, and leaves no output file; FILE.EXE is written whole or not at all.\n"
    "\n"
    "Options:\n"
    "  -o FILE.EXE   the book file to write (not the source itself)\n"
    "  -h, --help    print this text and exit\n"
    "  --            ends the options (before a SOURCE that begins with '-')\n"
    "\n"
    "The source: settings first, then the chapters. A line that begins with '@' is a\n"
    "directive; \"@@\" begins a text line with a literal '@'.\n"
    "  @title TEXT               the book's title (required; up to 77 cells)\n"
    "  @colours B0 ... B9        the colour table: ten hexadecimal attribute bytes\n"
    "  @mono_colours B0 ... B9   the table of a monochrome screen\n"
    "  @screen_shift 0|8         8 moves the whole layout four columns right\n"
    "  @ask_before_quit yes|no   Esc asks \"Quit (Y/N)?\" first\n"
    "  @print_enabled yes|no     P opens the print dialog\n"
    "  @hide_line_number yes|no  @hide_chapter_numbers yes|no\n"
    "  @open_on_index yes|no     open on the chapter index, not on chapter 1\n"
    "  @page_lines N             printed lines per page (60)\n"
    "  @chapter TITLE            starts a chapter (up to 60 characters); the lines\n"
    "                            below it are its text, at most 77 columns each\n"
    "In the text: #B bright, #F blinking, #0-#9 an entry of the colour table,\n"
    "#1 the text colour again, ## a '#'; ~HH (two hexadecimal digits) sets the\n"
    "colour, foreground digit first; #~ shows a '~'. The text is converted to\n"
    "code page 437; the letters \xCE\xB1 \xC3\x9F \xCE\x93 \xCF\x80 \xCE\xA3 \xCF\x83 \xC2\xB5 \xCF\x84 \xCE\xA6 are refused, since their bytes\n"
    "(E0h-E8h) encode blank runs. README.md describes the format in full.\n"
    "\n"
    "Exit status: 0 the book file was written; 1 the source was refused, or a file\n"
    "could not be read or written; 2 a bad command line.\n";

std::vector<uint8_t> build(std::string_view source) {
    const auto file = tools::build_book_file(tools::parse_book_source(source));
    if (const std::string fault = tools::check_book_file(file); !fault.empty())
        throw std::runtime_error("the built file fails its own check: " + fault);
    return file;
}

} // namespace

int main(int argc, char** argv) {
    const tools::Builder mkbook{"mkbook", usage, build};
    const int status = tools::run_builder(mkbook, {argv + 1, argv + argc}, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
