// mkintro SCRIPT -o FILE.EXE: builds an introduction file from its script's source (mkintro
// --help).
#include "formats/intro_check.h"
#include "formats/intro_image.h"
#include "tools/builder.h"
#include "tools/intro_source.h"

namespace {

// The help text; its characters outside ASCII are written as UTF-8 byte escapes, so the help shows
// the code page 437 forms that the script uses while this source stays ASCII.
constexpr const char* usage =
    "Usage: mkintro SCRIPT -o FILE.EXE\n"
    "Writes an introduction file, the DOS program of a distribution disk that runs\n"
    "its screen script, from the script's UTF-8 source. A refused script is\n"
    "reported with every fault found (up to 20), each with its line, and leaves no\n"
    "output file; FILE.EXE is written whole or not at all.\n"
    "\n"
    "Options:\n"
    "  -o FILE.EXE   the introduction file to write (not the script itself)\n"
    "  -h, --help    print this text and exit\n"
    "  --            ends the options, for a SCRIPT that begins with '-'; the\n"
    "                options stand before it: -o FILE.EXE -- SCRIPT\n"
    "\n"
    "The script: one statement per line, as the program runs it; empty lines and\n"
    "lines that begin with '#' (comments) are skipped. Each byte is written as the\n"
    "character the PC shows for it (code page 437): \xE2\x96\x88 for DBh, \xE2\x96\x93 for B2h; the\n"
    "operators \xCE\xB1 \xC3\x9F \xCE\x93 \xCF\x80 (AND OR XOR MOD); the terms \xC2\xB0 (variable), \xE2\x96\xA0 (length),\n"
    "\xE2\x8C\xA1 (value), \xE2\x8C\xA0 (code) and \xC2\xB2 (position), their strings closed by \xE2\x89\x88; the text\n"
    "functions \xE2\x88\x99 (upper case), \xC2\xB7 (lower case), \xE2\x88\x9A (trim), \xC3\xB7 (character), \xE2\x81\xBF (mid).\n"
    "Statements: = screen, N and 5 text, @ print, A key, > cursor, W break, Q quit\n"
    "(as does a statement that begins with QU); 0 : C O \\ _ n do nothing. A\n"
    "statement holds at most 255 bytes and no '%' (a '~' shows as '%'), and a\n"
    "statement must end the run. README.md describes the script in full.\n"
    "\n"
    "Exit status: 0 the introduction file was written; 1 the script was refused,\n"
    "or a file could not be read or written; 64 a bad command line; 74 standard\n"
    "output could not be written.\n";

// No tools-side build step stands between parsing and the image here, unlike mkbook and mkroll:
// the compiled script goes straight to formats::build_intro_file, and the file is then checked by
// formats::check_intro_file through checked_file.
std::vector<uint8_t> build(std::string_view source) {
    // Parsing throws before anything is built, so a script with faults never reaches
    // build_intro_file.
    return tools::checked_file(formats::build_intro_file(tools::parse_intro_script(source)), formats::check_intro_file);
}

} // namespace

// The fourth member, "SCRIPT", names the operand; mkbook and mkroll leave that member out of their
// braces.
int main(int argc, char** argv) { return tools::builder_main({"mkintro", usage, build, "SCRIPT"}, argc, argv); }
