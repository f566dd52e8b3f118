// The `book` player, and with it what the player core does for every program: its command line,
// the files it refuses, the ports, the screen and dump it writes and its exit statuses.
#include "tests/players/book_player.h"
#include "tests/shared/in_folder.h"

#include "book/book_settings.h"

namespace book_test {
namespace {

namespace status = players::status;

TEST_F(Player, RefusesABadCommandLine) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {{"--bogus"}, "unknown option --bogus"},
             {{"--page"}, "--page needs a value"},
             {{"--page", "8"}, "from 0 to 7"},
             {{"--page=x"}, "from 0 to 7"},
             {{"--mono", "--page", "1"}, "monochrome"},
             {{"--lpt1"}, "--lpt1 needs a value"},
             {{"--lpt2", ":paper"}, ":timeout or :ioerror"},
             {{"--com2", "|"}, "no command"},
             {{"--dump="}, "--dump needs a file name"},
             {{"--screen=yes"}, "--screen takes no value"},
             {{"--keys", "Down Sideways"}, "book: unknown key name 'Sideways'\n"},
             {{"--keys", "Down Wait:86401"},
              "book: key name 'Wait:86401': N of Wait:N is a number of seconds from 0 to 86400\n"},
             {{"--keys", "", "book.exe", std::string(126, 'x')}, "at most 126"},
         }) {
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(run(c.args), status::usage);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("book --help"), std::string::npos);
        EXPECT_EQ(out.str(), "");
    }
}

TEST_F(Player, Help) {
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_EQ(out.str().rfind("Usage: book [OPTIONS] [FILE] [ARGUMENT...]\n", 0), 0u);
    EXPECT_EQ(err.str(), "");
}

TEST_F(Player, RefusesFilesItCannotRun) {
    Bytes no_lines = build_book(book_source({3, 3}));
    patch(no_lines, book::field::chapter_count, 0);
    struct Case {
        std::string path;
        int status;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {(dir / "missing.exe").string(), status::unreadable, "cannot be opened: No such file"},
             {dir.string(), status::unreadable, "is a directory"},
             {write("text.exe", Bytes{'h', 'e', 'l', 'l', 'o'}), status::wrong_file, "is not a book file"},
             {write("empty.exe", {}), status::wrong_file, "is not a book file"},
             {write("no_chapters.exe", no_lines), status::wrong_file, "no chapters"},
         }) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(run({"--keys", "Esc", c.path}), c.status);
        EXPECT_NE(err.str().find(c.path), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

TEST_F(Player, ExitStatusAndScreen) {
    EXPECT_EQ(run({"--keys", "Esc", book}), 0);
    EXPECT_EQ(run({"--keys", "Down", book}), status::keys_ran_out);
    EXPECT_EQ(run({"--keys", "", "--screen", book, "a", "2"}), status::keys_ran_out); // the tail " a 2"
    const std::vector<std::string> rows = rows_of(out.str());
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0].rfind("┌─Test Book", 0), 0u);
    EXPECT_NE(rows[0].find("Chapter 2 Line 1 ┐"), std::string::npos);
    EXPECT_EQ(rows[2].rfind("│c2 line 1 ", 0), 0u);
}

TEST_F(Player, DumpAndVideoModes) {
    const std::string dump = (dir / "page.bin").string();
    EXPECT_EQ(run({"--keys", "", "--dump", dump, book}), status::keys_ran_out);
    std::string page = read(dump);
    ASSERT_EQ(page.size(), 4000u);
    EXPECT_EQ(uint8_t(page[0]), 0xDA);
    EXPECT_EQ(uint8_t(page[1]), colours[0]);

    EXPECT_EQ(run({"--mono", "--keys", "", "--dump=" + dump, book}), status::keys_ran_out);
    EXPECT_EQ(uint8_t(read(dump)[1]), mono[0]);
    EXPECT_EQ(run({"--page", "3", "--keys", "Enter", "--dump", dump, book}), status::keys_ran_out);
    EXPECT_EQ(read(dump).substr(2 * 82, 7), "C\x26h\x26""a\x26p"); // "Chapter" in colours[2]

    EXPECT_EQ(run({"--keys", "", "--dump", (dir / "no" / "page.bin").string(), book}), status::output_failed);
}

TEST_F(Player, PortDestinations) {
    const std::string printed = (dir / "lpt1.txt").string();
    std::ofstream(printed) << "before\n";
    EXPECT_EQ(run({"--lpt1", printed, "--keys", "P Enter", book}), status::keys_ran_out);
    const std::string text = read(printed);
    EXPECT_EQ(text.rfind("before\n =====", 0), 0u); // appended
    EXPECT_NE(text.find(" Test Book - Chapter 1\r\n"), std::string::npos);

    {
        const ::test::InFolder in_folder(dir);
        EXPECT_EQ(run({"--com1", "|dd of=com1.txt status=none", "--keys", "P P P Enter", book}),
                  status::keys_ran_out);
    }
    EXPECT_EQ(read((dir / "com1.txt").string()), text.substr(7));

    // A port with a status, and one without a destination, show the error box.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--lpt1", ":ioerror", "--keys", "P Enter"},
                                               {"--lpt1", printed, "--keys", "P P Enter"}}) {
        std::vector<std::string> with_screen = args;
        with_screen.insert(with_screen.end(), {"--screen", book});
        EXPECT_EQ(run(with_screen), status::keys_ran_out);
        EXPECT_NE(out.str().find("║ PRINT ERROR ║"), std::string::npos) << out.str();
    }

    EXPECT_EQ(run({"--lpt2", (dir / "no" / "lpt2.txt").string(), "--keys", "", book}), status::output_failed);
    EXPECT_NE(err.str().find("lpt2.txt"), std::string::npos) << err.str();
    // A port's FILE that cannot be opened after another port's print command has started, with
    // the terminal (which holds the command's output back): what the command wrote is shown.
    EXPECT_EQ(run({"--lpt1", "|echo held back", "--lpt2", (dir / "no" / "lpt2.txt").string(), book}),
              status::output_failed);
    EXPECT_EQ(out.str(), "held back\n");
    EXPECT_NE(err.str().find("lpt2.txt"), std::string::npos) << err.str();
}

// The player never writes over the file it plays, by --dump or a port's FILE, also not through
// a link, a hard link or another path to it: the command line is refused before the run.
TEST_F(Player, NeverWritesOverTheFileItPlays) {
    const std::string link = (dir / "link.exe").string(), hard = (dir / "hard.exe").string(),
                      other = (dir / "." / "book.exe").string();
    std::filesystem::create_symlink("book.exe", link);
    std::filesystem::create_hard_link(book, hard);
    struct Case {
        std::vector<std::string> args;
        std::string option;
    };
    for (const Case& c : std::vector<Case>{
             {{"--dump", book, book}, "--dump " + book},
             {{"--dump", link, book}, "--dump " + link},
             {{"--engine", "x86", "--lpt1", hard, book}, "--lpt1 " + hard},
             {{"--com2", other, book}, "--com2 " + other},
             {{"--lpt2", book, link}, "--lpt2 " + book},
         }) {
        SCOPED_TRACE(c.option);
        std::vector<std::string> args = {"--keys", "P Enter Esc"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(run(args), status::usage);
        EXPECT_EQ(err.str(), "book: " + c.option + " names the file being played, " + c.args.back() +
                                 "; give another file\nTry 'book --help'.\n");
        EXPECT_EQ(read(book), std::string(book_file.begin(), book_file.end()));
    }
}

// Nor does --dump write over a port's FILE, which would lose the printout and what the file held:
// the same file by device and inode, or the same name in one folder where there is none yet.
TEST_F(Player, NeverDumpsOverAPortsFile) {
    const std::string earlier = "earlier bytes";
    const std::string kept = write("kept.txt", {earlier.begin(), earlier.end()}), hard = (dir / "hard.txt").string(),
                      link = (dir / "link.txt").string(), fresh = (dir / "fresh.txt").string(),
                      dangling = (dir / "dangling.txt").string(), later = (dir / "later.txt").string();
    std::filesystem::create_hard_link(kept, hard);
    std::filesystem::create_symlink("kept.txt", link);
    std::filesystem::create_symlink("later.txt", dangling);
    struct Case {
        std::string port, printed, dumped;
    };
    for (const Case& c : std::vector<Case>{
             {"--lpt1", kept, kept},
             {"--lpt1", hard, kept},
             {"--com2", kept, link},
             {"--lpt2", fresh, fresh},
             {"--lpt1", (dir / "." / "fresh.txt").string(), fresh},
             {"--com1", later, dangling},
         }) {
        SCOPED_TRACE(c.printed + " " + c.dumped);
        EXPECT_EQ(run({"--keys", "P Enter Esc", c.port, c.printed, "--dump", c.dumped, book}), status::usage);
        EXPECT_EQ(err.str(), "book: --dump " + c.dumped + " names the file that " + c.port + " prints to, " +
                                 c.printed + "; give another file\nTry 'book --help'.\n");
        EXPECT_EQ(read(kept), earlier);
        EXPECT_FALSE(std::filesystem::exists(fresh));
        EXPECT_FALSE(std::filesystem::exists(later));
    }
    // Two files: the printout and the dump each in its own.
    EXPECT_EQ(run({"--keys", "P Enter Esc", "--lpt1", kept, "--dump", fresh, book}), 0);
    EXPECT_GT(read(kept).size(), earlier.size());
    EXPECT_EQ(read(fresh).size(), 4000u);
}

// What a DOS printer gets: code page 437 bytes, not UTF-8, with CR LF line ends.
TEST_F(Player, ThePrintoutIsInThePcsCharacterSet) {
    const std::string path = write("accents.exe", build_book("@title T\n@chapter A\ncaf\xC3\xA9 \xE2\x94\x82 \xE2\x94\x80\n"));
    const std::string printed = (dir / "printed.txt").string();
    EXPECT_EQ(run({"--lpt1", printed, "--keys", "P Enter", path}), status::keys_ran_out);
    EXPECT_NE(read(printed).find(" caf\x82 \xB3 \xC4\r\n"), std::string::npos) << read(printed);
}

} // namespace
} // namespace book_test
