// The `diskintro` player: the bundled sample and the exit status that is its exit code, the
// mouse and the clock it is given, no ARGUMENT, the files it refuses and the other players
// given an introduction, and the same runs on both engines. The options and statuses that all
// players share are the player core's, tested with the book player (book_test.cpp).
#include "tests/diskintro/sample_file.h"
#include "tests/players/player_fixture.h"

#include "diskintro/intro_state.h"
#include "formats/intro_image.h"
#include "tools/book_build.h"
#include "tools/book_source.h"
#include "tools/intro_source.h"

namespace intro_test {
namespace {

namespace status = players::status;

class IntroPlayer : public player_test::PlayerFixture {
protected:
    IntroPlayer() : PlayerFixture(players::diskintro_program()) {}
};

// The exit status is the scan code of what closed the catalogue, as a batch file gets it; a
// click and a pointer move count only when a mouse driver answers (--mouse).
TEST_F(IntroPlayer, WithoutAFileTheSampleRunsAndItsExitCodeIsTheStatus) {
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--keys", "Space Enter"}, 0x1C},
        {{"--keys", "Wait:46 Esc"}, 0x01},
        {{"--keys", "Ctrl-C y"}, 0},
        {{"--keys", "Enter Ctrl-C Y"}, 0x1C},
        {{"--keys", "Space Wait:1 Click"}, status::keys_ran_out}, // no mouse driver
        {{"--mouse", "--keys", "Space Wait:1 Click"}, 0x1C},
        {{"--mouse", "--keys", "Space Click"}, 0x1C}, // at the catalogue's first wait
        {{"--mouse", "--keys", "Space Mouse:100,100"}, 0x4B}, // Left: 75, as the player's own status
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(run(c.args), c.status) << err.str();
        EXPECT_EQ(err.str(), "");
    }
    EXPECT_EQ(run({"--keys", "Space Space", "--screen"}), 0x39);
    const std::vector<std::string> rows = rows_of(out.str());
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[1], "        From Moorquill Disks, 8 Kiln Yard, Fenby Cross, Westmarch 407           ");
}

// The clock starts at --clock and runs on: the date at start-up, the time before and after a
// wait of 45 seconds that passes midnight, each shown as a character (value + 64).
TEST_F(IntroPlayer, TheClockStartsWhereTheOptionSays) {
    const std::string script = write(
        "clock.exe", formats::build_intro_file(tools::parse_intro_script("NA0,0,÷°P+64,÷°Q+64,÷°R+64,÷°S,÷°O+64,÷°N+64,÷°M+64,\n"
                                                                       "AA45\n"
                                                                       "NA1,0,÷°O+64,÷°N+64,÷°M+64,\n"
                                                                       "Q\n")));
    EXPECT_EQ(run({"--clock", "1999-12-31 23:59:30", "--keys", "Wait:46", "--screen", script}), 0) << err.str();
    const std::vector<std::string> rows = rows_of(out.str());
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0].substr(0, 7), "E_LcW{^"); // Friday the 31st of December 1999, 23:59:30
    EXPECT_EQ(rows[1].substr(0, 3), "@@O");     // 00:00:15
}

TEST_F(IntroPlayer, RefusesABadCommandLine) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--clock", "1999-12-31T23:59:30"}, "--clock takes \"YYYY-MM-DD HH:MM:SS\", not '1999-12-31T23:59:30'"},
        {{"--clock", "1999-1-31 23:59:30"}, "--clock takes \"YYYY-MM-DD HH:MM:SS\""},
        {{"--clock", "1999-12-31 23:59:30 "}, "--clock takes \"YYYY-MM-DD HH:MM:SS\""},
        {{"--clock", "2023-02-29 10:00:00"}, "--clock 2023-02-29 10:00:00: no such date"},
        {{"--clock", "2024-13-01 10:00:00"}, "no such date"},
        {{"--clock", "2024-01-01 24:00:00"}, "no such time of day"},
        {{"--clock", "1979-12-31 23:59:59"}, "DOS keeps the years 1980 to 2099"},
        {{"--clock"}, "--clock needs a value"},
        {{"--mouse=yes"}, "--mouse takes no value"},
        {{"--lpt1", "out.txt"}, "unknown option --lpt1"},
        {{"intro.exe", "3"}, "no ARGUMENT may follow FILE, not '3'"},
        {{"--mouse", "--keys", "Mouse:640,0"}, "key name 'Mouse:640,0': X,Y of Mouse:X,Y is a point of the driver's "
                                               "640 x 200 grid, X from 0 to 639 and Y from 0 to 199\n"},
        {{"--keys", "Wait:86401"}, "key name 'Wait:86401': N of Wait:N is a number of seconds from 0 to 86400\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(run(c.args), status::usage);
        EXPECT_EQ(err.str().rfind("diskintro: ", 0), 0u) << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("\nTry 'diskintro --help'.\n"), std::string::npos) << err.str();
    }
    EXPECT_EQ(run({"--clock", "2024-02-29 10:00:00", "--keys", "Ctrl-C y"}), 0) << err.str();
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_EQ(out.str().rfind("Usage: diskintro [OPTIONS] [FILE]\n", 0), 0u) << out.str();
    for (const char* named : {"--mouse", "--clock \"YYYY-MM-DD HH:MM:SS\"", "Click", "Mouse:X,Y", "Wait:N"})
        EXPECT_NE(out.str().find(named), std::string::npos) << named;
}

TEST_F(IntroPlayer, RefusesFilesItCannotRun) {
    Bytes percent = sample_file();
    const size_t start = size_t(percent.size() - sample_script().size());
    percent[start + 4] = '%'; // in statement 2
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {write("book.exe", tools::build_book_file(tools::parse_book_source("@title B\n@chapter A\nx\n"))),
         "is a book file, not an introduction file; run it with book\n"},
        {SAMPLE_ROLL, "is a roll file, not an introduction file; run it with roll\n"},
        {write("percent.exe", percent), "is not an introduction file that diskintro can run: the script's "
                                        "statement 2 holds the byte '%' (25h); a percent sign is written as '~'\n"},
        {write("text.exe", Bytes{'h', 'i'}), "is not an introduction file that diskintro can run: "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run({"--keys", "Esc", c.path}), status::wrong_file);
        EXPECT_EQ(err.str().rfind("diskintro: " + c.path + " " + c.message, 0), 0u) << err.str();
        EXPECT_EQ(out.str(), "");
    }
}

TEST_F(IntroPlayer, TheBookAndRollPlayersNameAnIntroduction) {
    for (const players::Program* other : {&players::book_program(), &players::roll_program()}) {
        std::ostringstream other_out, other_err;
        EXPECT_EQ(players::run_player(*other, {"--keys", "Esc", SAMPLE_INTRO}, other_out, other_err), status::wrong_file);
        EXPECT_EQ(other_err.str(), std::string(other->name) + ": " + SAMPLE_INTRO + " is an introduction file, not a " +
                                       std::string(other->name) + " file; run it with diskintro\n");
    }
}

// The sample through the player on both engines: the same status, screen and page.
TEST_F(IntroPlayer, BothEnginesRunTheSampleAlike) {
    struct Outcome {
        int status;
        std::string screen, page;
    };
    const auto outcome = [&](const std::string& engine, std::vector<std::string> args) {
        const std::string page = (dir / (engine + ".bin")).string();
        args.insert(args.begin(), {"--engine", engine, "--screen", "--dump", page});
        const int status = run(args);
        return Outcome{status, out.str(), read(page)};
    };
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--keys", "Space"}, {"--keys", "Wait:46 Space"}, {"--mono", "--keys", "Space Esc"},
             {"--page", "2", "--keys", "Enter Enter"}, {"--mouse", "--keys", "Space Wait:1 Click"},
             {"--keys", "Ctrl-C x n Ctrl-C Y"}}) {
        SCOPED_TRACE(args.back());
        const Outcome native = outcome("native", args);
        const Outcome x86 = outcome("x86", args);
        EXPECT_EQ(x86.status, native.status) << err.str();
        EXPECT_EQ(x86.screen, native.screen);
        EXPECT_EQ(x86.page, native.page);
    }
}

} // namespace
} // namespace intro_test
