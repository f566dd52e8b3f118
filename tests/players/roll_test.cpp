// The `roll` player: the bundled sample, the command tail, the files it refuses (a book, and a
// book player given a roll), its port destinations, and the same screens and printout on both
// engines. The options and statuses are the player core's, tested with the book player
// (book_test.cpp).
#include "tests/players/player_fixture.h"
#include "tests/roll/scenario.h"

#include "roll/roll_settings.h"
#include "tools/book_build.h"
#include "tools/book_source.h"

namespace roll_test {
namespace {

namespace status = players::status;

class RollPlayer : public player_test::PlayerFixture {
protected:
    RollPlayer() : PlayerFixture(players::roll_program()) { roll = write("roll.exe", roll_file); }

    const Bytes roll_file = build_roll(40); // line_count 41
    std::string roll;                       // the path of roll_file
};

TEST_F(RollPlayer, WithoutAFileTheSampleRollRuns) {
    EXPECT_EQ(run({"--keys", "Esc"}), 0) << err.str();
    EXPECT_EQ(run({"--keys", "", "--screen"}), status::keys_ran_out);
    EXPECT_EQ(rows_of(out.str()).at(0).rfind("┌─Read This First─", 0), 0u) << out.str();
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_EQ(out.str().rfind("Usage: roll [OPTIONS] [FILE] [ARGUMENT...]\n", 0), 0u);
    EXPECT_NE(out.str().find("a number N shows line N at the top"), std::string::npos) << out.str();
}

TEST_F(RollPlayer, TheArgumentsAreTheCommandTail) {
    EXPECT_EQ(run({"--keys", "Down", "--screen", roll, "x", "12"}), status::keys_ran_out); // the tail " x 12"
    const std::vector<std::string> rows = rows_of(out.str());
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_NE(rows[0].find("─ Line 13 ┐"), std::string::npos) << rows[0];
    EXPECT_EQ(rows[2].rfind("│line 13 ", 0), 0u) << rows[2];
}

TEST_F(RollPlayer, RefusesFilesItCannotRun) {
    Bytes damaged = roll_file;
    patch(damaged, roll::field::line_count, 42);
    struct Case {
        std::string path;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {write("book.exe", tools::build_book_file(tools::parse_book_source("@title B\n@chapter A\nx\n"))),
              "is a book file, not a roll file; run it with book\n"},
             {write("damaged.exe", damaged),
              "is not a roll file that roll can run: line_count is 42, but the document holds 41 lines\n"},
             {write("text.exe", Bytes{'h', 'i'}), "is not a roll file that roll can run: "},
         }) {
        EXPECT_EQ(run({"--keys", "Esc", c.path}), status::wrong_file);
        EXPECT_EQ(err.str().rfind("roll: " + c.path + " " + c.message, 0), 0u) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    EXPECT_EQ(run({"--keys", "Esc", (dir / "missing.exe").string()}), status::unreadable);
}

TEST_F(RollPlayer, TheBookPlayerNamesARoll) {
    std::ostringstream book_out, book_err;
    EXPECT_EQ(players::run_player(players::book_program(), {"--keys", "Esc", roll}, book_out, book_err),
              status::wrong_file);
    EXPECT_EQ(book_err.str(), "book: " + roll + " is a roll file, not a book file; run it with roll\n");
}

// The printout goes where --lpt1 says; a port without a destination shows the error box.
TEST_F(RollPlayer, PortDestinations) {
    const std::string printed = (dir / "lpt1.txt").string();
    EXPECT_EQ(run({"--lpt1", printed, "--keys", "P Enter", roll}), status::keys_ran_out);
    std::string expected;
    for (int k = 1; k <= 40; ++k) expected += " line " + std::to_string(k) + "\r\n";
    EXPECT_EQ(read(printed), expected + " _\r\n"); // 41 lines: no form feed
    EXPECT_EQ(run({"--keys", "P Enter", "--screen", roll}), status::keys_ran_out);
    EXPECT_NE(out.str().find("║ PRINT ERROR ║"), std::string::npos) << out.str();
}

// The sample roll through the player, end to end on both engines: the same exit status, the
// same screen and page, the same printout.
TEST_F(RollPlayer, BothEnginesShowAndPrintTheSample) {
    struct Outcome {
        int status;
        std::string screen, page, printed;
    };
    const auto outcome = [&](const std::string& engine, const std::string& keys) {
        const std::string printed = (dir / (engine + ".txt")).string(), page = (dir / (engine + ".bin")).string();
        std::filesystem::remove(printed);
        const int status = run({"--engine", engine, "--lpt2", printed, "--keys", keys, "--screen", "--dump", page,
                                SAMPLE_ROLL, "40"});
        return Outcome{status, out.str(), read(page), read(printed)};
    };
    for (const char* keys : {"PgDn PgDn Down", "End Up", "Home P", "P P + Enter", "Esc"}) {
        SCOPED_TRACE(keys);
        const Outcome native = outcome("native", keys);
        const Outcome x86 = outcome("x86", keys);
        EXPECT_EQ(x86.status, native.status) << err.str();
        EXPECT_EQ(x86.screen, native.screen);
        EXPECT_EQ(x86.page, native.page);
        EXPECT_EQ(x86.printed, native.printed);
    }
    // What the keys led to, seen once.
    const Outcome printed = outcome("native", "P P + Enter");
    EXPECT_NE(printed.printed.find("\r\n    Have a good read.\r\n"), std::string::npos) << printed.printed; // margin 2
    EXPECT_NE(rows_of(outcome("native", "End Up").screen).at(0).find("─ Line 95 ┐"), std::string::npos);
}

} // namespace
} // namespace roll_test
