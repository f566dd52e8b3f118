// The book player's --engine option: the file's own code on the x86 engine shows what the
// native engine shows, and a fault of that code ends the run with a message and its own status.
#include "tests/book/scenario.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "book/book_settings.h"
#include "machine/program_file.h"
#include "players/book_player.h"

namespace book_test {
namespace {

namespace fs = std::filesystem;

// Status code plus everything one call of the player wrote to its output and error streams.
struct PlayerRun {
    int status;
    std::string out, err;
};

// Each fixture gets a folder named after the process id under the test temp directory, created
// before the test and removed with all its files afterwards.
class PlayerEngine : public ::testing::Test {
protected:
    PlayerEngine() : dir(fs::path(::testing::TempDir()) / ("book_engine_" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
    }
    ~PlayerEngine() override { fs::remove_all(dir); }

    std::string write(const std::string& name, const Bytes& bytes) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    // Fresh streams on every call, so a run's captured text never includes output from an earlier
    // run.
    static PlayerRun run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int status = players::run_book_player(args, out, err);
        return {status, out.str(), err.str()};
    }

    fs::path dir;
    const Bytes book = build_book(book_source({3, 30, 3}));
};

TEST_F(PlayerEngine, BothEnginesShowTheSameScreens) {
    const std::string path = write("book.exe", book);
    // Each key script runs three ways: native by default, x86, and native named with the
    // `--engine=` form; the default native run is the reference both others must match.
    for (const char* keys : {"Right Down Down", "Enter End", "P", "Esc"}) {
        const PlayerRun native = run({"--keys", keys, "--screen", path, "2"});
        const PlayerRun x86 = run({"--engine", "x86", "--keys", keys, "--screen", path, "2"});
        EXPECT_EQ(x86.status, native.status) << keys << ": " << x86.err;
        EXPECT_EQ(x86.out, native.out) << keys;
        EXPECT_EQ(run({"--engine=native", "--keys", keys, "--screen", path, "2"}).out, native.out) << keys;
    }
}

TEST_F(PlayerEngine, AnUnknownEngineIsABadCommandLine) {
    // The bad engine name is checked before the book is shown, giving the usage status and an
    // error that quotes the name.
    const PlayerRun bad = run({"--engine", "z80", "--keys", "Esc", write("book.exe", book)});
    EXPECT_EQ(bad.status, players::status::usage);
    EXPECT_NE(bad.err.find("--engine is native or x86, not 'z80'"), std::string::npos) << bad.err;
}

// The native engine never runs the file's code; the x86 engine stops where that code fails.
TEST_F(PlayerEngine, AFaultOfTheFilesCodeEndsTheRunWithItsStatus) {
    // Each case pairs a short piece of code with a label and the text the fault message must
    // contain.
    const struct {
        const char* what;
        Bytes code;
        const char* message;
    } cases[] = {
        {"invalid instruction", {0x0F, 0xFF}, "invalid instruction at 0800:03EF"},
        {"loop without end", {0xEB, 0xFE}, "without getting a key, waiting for one or printing a byte and was stopped in the code from 0800:03EF"},
        {"keyboard polled forever", {0xB4, 0x01, 0xCD, 0x16, 0xEB, 0xFA}, "stopped at its call of interrupt 16h from 0800:03F3"},
        {"divide by zero", {0x31, 0xC0, 0xF6, 0xF0}, "divide error"},
    };
    for (const auto& c : cases) {
        Bytes spoilt = book;
        // Turns the load address right after the settings block into a file offset: subtract the
        // load offset to get the image position, then add the program header size.
        const size_t start = book::book_settings_end - machine::load_offset + machine::program_header_size;
        std::copy(c.code.begin(), c.code.end(), spoilt.begin() + start);
        const std::string path = write("spoilt.exe", spoilt);
        // The native engine ignores the overwritten bytes, so the same file still ends with status
        // 0.
        EXPECT_EQ(run({"--keys", "Esc", path}).status, 0) << c.what;
        const PlayerRun x86 = run({"--engine", "x86", "--keys", "Esc", path});
        EXPECT_EQ(x86.status, players::status::fault) << c.what;
        EXPECT_NE(x86.err.find("the book's code failed on the x86 engine"), std::string::npos) << x86.err;
        EXPECT_NE(x86.err.find(c.message), std::string::npos) << c.what << ": " << x86.err;
    }
}

} // namespace
} // namespace book_test
