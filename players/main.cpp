// The main of every player program: the core with the description that PLAYER names
// (book_program, ...), set per program by the build. What does not reach standard output (the
// usage, --screen, a print command's held output) ends the run with a message and status 74. A
// write that reaches the file size limit (ulimit -f) fails as any other (formats/file_size_limit.h).
#include <iostream>
#include <string>
#include <vector>

#include "formats/file_size_limit.h"
#include "formats/standard_output.h"
#include "players/programs.h"

int main(int argc, char** argv) {
    formats::ignore_file_size_signal();
    const std::vector<std::string> args(argv + 1, argv + argc);
    formats::StandardOutput out;
    const int status = players::run_player(players::PLAYER(), args, out, std::cerr);
    return out.report_failure(players::PLAYER().name, std::cerr) ? players::status::output_failed : status;
}
