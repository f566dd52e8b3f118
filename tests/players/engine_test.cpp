// The book player's --engine option: the file's own code on the x86 engine shows what the
// native engine shows, and a fault of that code ends the run with a message and its own status.
#include "tests/players/book_player.h"

#include "book/book_settings.h"
#include "machine/program_file.h"

namespace book_test {
namespace {

class PlayerEngine : public Player {};

TEST_F(PlayerEngine, BothEnginesShowTheSameScreens) {
    for (const char* keys : {"Right Down Down", "Enter End", "P", "Esc"}) {
        const int native = run({"--keys", keys, "--screen", book, "2"});
        const std::string native_screen = out.str();
        EXPECT_EQ(run({"--engine", "x86", "--keys", keys, "--screen", book, "2"}), native) << keys << ": " << err.str();
        EXPECT_EQ(out.str(), native_screen) << keys;
        run({"--engine=native", "--keys", keys, "--screen", book, "2"});
        EXPECT_EQ(out.str(), native_screen) << keys;
    }
}

TEST_F(PlayerEngine, AnUnknownEngineIsABadCommandLine) {
    EXPECT_EQ(run({"--engine", "z80", "--keys", "Esc", book}), players::status::usage);
    EXPECT_NE(err.str().find("--engine is native or x86, not 'z80'"), std::string::npos) << err.str();
}

// The native engine never runs the file's code; the x86 engine stops where that code fails,
// and a player whose emulator fails on the code ends as when the code itself fails.
TEST_F(PlayerEngine, AFaultOfTheFilesCodeEndsTheRunWithItsStatus) {
    const struct {
        const char* what;
        Bytes code;
        const char* message;
    } cases[] = {
        {"invalid instruction", {0x0F, 0xFF}, "invalid instruction at 0800:03EF"},
        {"loop without end", {0xEB, 0xFE},
         "came back to 0800:03EF with the same registers and memory without getting a key, waiting for one or "
         "printing a byte"},
        {"keyboard polled forever", {0xB4, 0x01, 0xCD, 0x16, 0xEB, 0xFA}, "with the same registers and memory"},
        // Writing into its own code, as one flipped bit of the reader makes it do: every write
        // throws away what the emulator translated of that code, so that each turn of the loop
        // is translated again; it is stopped within a second or so all the same.
        {"writes into its own code", {0x2E, 0xC6, 0x06, 0xF5, 0x03, 0x90, 0x90, 0xEB, 0xF7},
         "came back to 0800:03EF with the same registers and memory"},
        {"divide by zero", {0x31, 0xC0, 0xF6, 0xF0}, "divide error"},
        // A count kept in the code of the next block, which the emulator would translate again
        // after every write until it crashed.
        {"keeps writing into its own code",
         {0x2E, 0x66, 0x83, 0x06, 0xFA, 0x03, 0x01, 0xEB, 0x00, 0x66, 0xB8, 0x00, 0x00, 0x00, 0x00, 0xEB, 0xEF},
         "kept writing into its own code without getting a key, waiting for one or printing a byte (65536 times, "
         "the last into linear 083FAh)"},
        // A far jump through a register, behind a short jump: the emulator library aborts as it
        // translates it, and the player names the block that ran last.
        {"a far jump that the emulator cannot translate", {0xEB, 0x00, 0xFF, 0xE8},
         "the emulator itself failed (SIGABRT) in or right after the code from 0800:03EF"},
    };
    for (const auto& c : cases) {
        Bytes spoilt = book_file;
        const size_t start = book::book_settings_end - machine::load_offset + machine::program_header_size;
        std::copy(c.code.begin(), c.code.end(), spoilt.begin() + start);
        const std::string path = write("spoilt.exe", spoilt);
        EXPECT_EQ(run({"--keys", "Esc", path}), 0) << c.what;
        EXPECT_EQ(run({"--engine", "x86", "--keys", "Esc", path}), players::status::fault) << c.what;
        EXPECT_NE(err.str().find("the file's code failed on the x86 engine"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.what << ": " << err.str();
    }
}

} // namespace
} // namespace book_test
