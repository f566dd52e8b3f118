// The main of every player program: the core with the description that PLAYER names
// (book_program, ...), set per program by the build.
#include <iostream>
#include <string>
#include <vector>

#include "players/programs.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = players::run_player(players::PLAYER(), args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
