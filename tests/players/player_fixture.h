// A player program run as it is run from the command line: a folder of the test's own for its
// files, and what each run wrote to standard output and error. The tests of the book's, the
// roll's and the introduction's players build on it with files of their kind.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "players/programs.h"
#include "tests/shared/read_file.h"
#include "tests/shared/test_folder.h"

namespace player_test {

class PlayerFixture : public ::testing::Test {
protected:
    explicit PlayerFixture(const players::Program& program)
        : folder(std::string(program.name) + "_player"), program_(program) {}

    // Writes a file into the folder; gives back its path.
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    static std::string read(const std::string& path) { return test::read_text(path); }
    // Runs the player with args (without the program name); out and err hold what it wrote.
    int run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return players::run_player(program_, args, out, err);
    }
    // The rows of a --screen print.
    static std::vector<std::string> rows_of(const std::string& screen) {
        std::vector<std::string> rows;
        std::istringstream lines(screen);
        for (std::string line; std::getline(lines, line);) rows.push_back(line);
        return rows;
    }

    test::TestFolder folder;
    std::filesystem::path dir = folder.path();
    std::ostringstream out, err;

private:
    const players::Program& program_;
};

} // namespace player_test
