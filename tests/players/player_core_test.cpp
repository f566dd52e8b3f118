// The player core: the usage of every program, where the options end, a file of another kind,
// and a program that takes fewer options and adds one of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "players/programs.h"

namespace {

using players::PlayerOptions;
using players::UsageError;

// Every program that the players build.
std::vector<const players::Program*> programs() {
    return {&players::book_program(), &players::roll_program(), &players::diskintro_program()};
}

struct PlayerRun {
    int status;
    std::string out, err;
};

PlayerRun run(const players::Program& program, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = players::run_player(program, args, out, err);
    return {status, out.str(), err.str()};
}

TEST(PlayerCore, HelpOfEveryProgramOnStandardOutputInEightyColumns) {
    for (const players::Program* program : programs()) {
        const std::string usage = players::usage_text(*program);
        EXPECT_EQ(usage.rfind("Usage: " + std::string(program->name) + " [OPTIONS] [FILE]", 0), 0u) << usage;
        EXPECT_NE(usage.find("Wait:N"), std::string::npos) << usage; // every key script takes it
        std::istringstream lines(usage);
        for (std::string line; std::getline(lines, line);) {
            const auto columns = std::count_if(line.begin(), line.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; });
            EXPECT_LE(columns, 79) << line;
        }
        for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"-h"}, {"--mono", "-h", "x.exe"}}) {
            const PlayerRun r = run(*program, args);
            EXPECT_EQ(r.status, 0) << program->name << " " << args[0];
            EXPECT_EQ(r.out, usage);
            EXPECT_EQ(r.err, "");
        }
    }
}

// Options stand before FILE; whatever follows FILE is the DOS command tail, also what begins
// with '-'; "--" ends the options before a FILE that begins with '-'.
TEST(PlayerCore, OptionsEndAtFileOrAtTwoDashes) {
    const players::Program& book = players::book_program();
    PlayerOptions o = parse_player_options(book, {"--keys", "Esc", "g.exe", "3", "--keys", "-h"});
    EXPECT_EQ(o.file, "g.exe");
    EXPECT_EQ(o.command_tail, " 3 --keys -h");
    EXPECT_EQ(o.keys, "Esc");
    EXPECT_FALSE(o.help);
    o = parse_player_options(book, {"--mono", "--", "-odd.exe", "--", "1"});
    EXPECT_EQ(o.file, "-odd.exe");
    EXPECT_EQ(o.command_tail, " -- 1");
    EXPECT_TRUE(o.machine.mono);
    EXPECT_THROW(parse_player_options(book, {"-x", "g.exe"}), UsageError);
    EXPECT_THROW(parse_player_options(book, {"--keys", "Esc", ""}), UsageError);
}

// A book and a roll read no mouse: a key script that works one is a bad command line, not a
// run in which the steps are lost.
TEST(PlayerCore, TheReadersRefuseMouseSteps) {
    for (const players::Program* program : {&players::book_program(), &players::roll_program()}) {
        for (const char* step : {"Click", "click", "Mouse:10,20", "MOUSE:0,0"}) {
            const PlayerRun r = run(*program, {"--keys", std::string("Down ") + step + " Esc"});
            EXPECT_EQ(r.status, players::status::usage) << step;
            EXPECT_EQ(r.err, std::string(program->name) + ": --keys: " + std::string(program->name) +
                                 " reads no mouse, so the step '" + step + "' cannot be taken\nTry '" +
                                 std::string(program->name) + " --help'.\n");
        }
    }
}

const players::FileKind probe_file{"probe file", "probe", [](std::span<const uint8_t>) {
                                       return std::string("no probe signature");
                                   }};

// A program that takes no ports and no ARGUMENT and adds an option of its own, as a front end
// may describe it.
const players::ExtraOption flag_option{"--flag", "", "sets the mouse", [](PlayerOptions& o, const std::string&) {
                                           o.machine.mouse_present = true;
                                       }};
const players::Program probe{
    .name = "probe",
    .kind = &probe_file,
    .bundled_file = SAMPLE_BOOK,
    .native_entry = nullptr,
    .about = "Runs a probe file.",
    .exit_code = "the probe's exit code",
    .options = players::common::all & ~players::common::ports,
    .extra_options = {&flag_option, 1},
    .takes_arguments = false,
};

TEST(PlayerCore, AFileOfAnotherKindIsNamed) {
    PlayerRun r = run(probe, {"--keys", "Esc", SAMPLE_BOOK});
    EXPECT_EQ(r.status, players::status::wrong_file);
    EXPECT_EQ(r.err, "probe: " + std::string(SAMPLE_BOOK) + " is a book file, not a probe file; run it with book\n");
    r = run(players::book_program(), {"--keys", "Esc", "/dev/null"});
    EXPECT_EQ(r.status, players::status::wrong_file);
    EXPECT_NE(r.err.find("/dev/null is not a book file that book can run: "), std::string::npos) << r.err;
}

TEST(PlayerCore, AProgramTakesTheOptionsItsDescriptionNames) {
    EXPECT_TRUE(parse_player_options(probe, {"--flag", "x.exe"}).machine.mouse_present);
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {{"--flag=1"}, "--flag takes no value"},
             {{"--lpt1", "out.txt"}, "unknown option --lpt1"},
             {{"x.exe", "3"}, "no ARGUMENT may follow FILE, not '3' (options stand before FILE)"},
         }) {
        const PlayerRun r = run(probe, c.args);
        EXPECT_EQ(r.status, players::status::usage);
        EXPECT_EQ(r.err, "probe: " + std::string(c.message) + "\nTry 'probe --help'.\n");
    }
    const std::string usage = players::usage_text(probe);
    EXPECT_EQ(usage.rfind("Usage: probe [OPTIONS] [FILE]\n", 0), 0u) << usage;
    EXPECT_NE(usage.find("\n  --flag                sets the mouse\n"), std::string::npos) << usage;
    EXPECT_EQ(usage.find("--lpt1"), std::string::npos) << usage;
    EXPECT_NE(usage.find("\n  74    the dump file or standard output could not be written\n"), std::string::npos) << usage;
}

// Files whose code differs from what their builder wrote in one byte (kept as seeds of the x86
// file target): the roll's reader then keeps writing into its own code, and the introduction
// jumps to a far jump through a register, on which the emulator library aborts. Neither ends
// the player by a signal: each ends with its status and a message naming where the code was,
// which comes first: what the emulator library writes itself follows it.
TEST(PlayerCore, AFileWithChangedCodeEndsTheRunWithAFaultOnTheX86Engine) {
    const struct {
        const players::Program& program;
        const char* file;
        const char* message;
    } cases[] = {
        {players::roll_program(), "roll_writes_into_its_code.exe",
         "the program kept writing into its own code without getting a key, waiting for one or printing a byte "
         "(65536 times, the last into linear 00DB0h) and was stopped in the code from "},
        {players::diskintro_program(), "intro_jumps_to_an_invalid_far_jump.exe",
         "the emulator itself failed (SIGABRT) in or right after the code from 0800:0D2B\n"},
    };
    for (const auto& c : cases) {
        const std::string path = std::string(CHANGED_CODE_FILES) + "/" + c.file;
        const PlayerRun r = run(c.program, {"--engine", "x86", "--keys", "Esc", path});
        EXPECT_EQ(r.status, players::status::fault) << c.file << ": " << r.err;
        EXPECT_EQ(r.err.find(std::string(c.program.name) + ": the file's code failed on the x86 engine: " + c.message),
                  0u)
            << r.err;
    }
}

} // namespace
