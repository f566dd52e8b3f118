// book [OPTIONS] [FILE] [ARGUMENT...]: runs a book file on the simulated PC (book --help).
#include <iostream>
#include <string>
#include <vector>

#include "players/book_player.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = players::run_book_player(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
