// A builder program (mkbook, mkroll) run as a person runs it: in a folder of the test's own,
// with what it wrote to standard output and error and its exit status.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/shared/read_file.h"
#include "tests/shared/test_folder.h"

namespace builder_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

using test::read_file;
using test::read_text;

// A word for the shell, whatever it holds (a blank in TMPDIR, a quote).
inline std::string quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct Outcome {
    int status;
    std::string out, err;
};

class BuilderCommand : public ::testing::Test {
protected:
    std::string write_source(const std::string& text, const std::string& name) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }
    // Runs `program` in the test's folder with `arguments` (for the shell: paths in them are
    // best given relative to the folder, or quoted()), after the shell command `setup` if any.
    Outcome run(const std::string& program, const std::string& arguments, const std::string& setup = "") {
        const fs::path err_file = dir / "stderr.txt";
        const std::string command = "cd " + quoted(dir.string()) + " && " + (setup.empty() ? "" : setup + " && ") +
                                    quoted(program) + " " + arguments + " 2>" + quoted(err_file.string());
        FILE* pipe = popen(command.c_str(), "r");
        Outcome outcome;
        char buffer[256];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) outcome.out.append(buffer, n);
        outcome.status = WEXITSTATUS(pclose(pipe));
        outcome.err = read_text(err_file);
        fs::remove(err_file);
        return outcome;
    }
    size_t files_in_dir() const { return size_t(std::distance(fs::directory_iterator(dir), {})); }
    test::TestFolder folder{"builder_test"};
    fs::path dir = folder.path();
};

} // namespace builder_test
