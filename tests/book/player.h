// The `book` player run as the program is run: a folder of the test's own for its files, a
// book of three chapters written there, and what each run wrote to standard output and error.
#pragma once
#include "tests/book/scenario.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "players/programs.h"

namespace book_test {

class Player : public ::testing::Test {
protected:
    Player() : dir(std::filesystem::path(::testing::TempDir()) / ("book_player_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
        book = write("book.exe", book_file);
    }
    ~Player() override { std::filesystem::remove_all(dir); }

    // Writes a file into the folder; gives back its path.
    std::string write(const std::string& name, const Bytes& bytes) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Runs the player with args (without the program name); out and err hold what it wrote.
    int run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return players::run_player(players::book_program(), args, out, err);
    }

    std::filesystem::path dir;
    const Bytes book_file = build_book(book_source({3, 30, 3}));
    std::string book; // the path of book_file
    std::ostringstream out, err;
};

} // namespace book_test
