// The console in a real terminal (a tmux pane): keys typed there reach the program as BIOS
// keys, the page shows with its glyphs, a small terminal is asked to grow (or left with Esc),
// a terminal that cannot show the page is refused, and the terminal is given back as it was
// found however the program ends.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>
#include <thread>
#include <unistd.h>

#include "tmux_pane.h"

namespace {

const std::string demo = quoted(CONSOLE_DEMO);
const std::string book_player = quoted(BOOK_PLAYER);
const std::string book = book_player + " " + quoted(SAMPLE_BOOK);
const std::string roll = quoted(ROLL_PLAYER) + " " + quoted(SAMPLE_ROLL);
const std::string intro = quoted(INTRO_PLAYER); // the bundled sample introduction
const std::string kept = "settings kept";

bool has(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

// The guide's first chapter drawn whole: the frame's top row with the chapter and its bottom row.
bool first_chapter_whole(const std::string& s) {
    return s.rfind("┌─A Guide to Book Publications", 0) == 0 && has(s, "Chapter 1 ┐") &&
           has(s, "Esc-quit ──────────────────┘");
}

// A shell script for the pane: it waits for Enter (so that nothing is lost while the pane
// starts), runs `command` in the foreground (without core files) with its process id in
// `pid_file`, says how it ended and whether the terminal's settings are as before, and stays
// for the modes to be read.
std::string script(const std::string& command, const std::string& pid_file = "/dev/null") {
    const std::string run = "echo $$ > " + quoted(pid_file) + "; exec " + command;
    return "sh -c " +
           quoted("ulimit -c 0; read go; echo before the run; s=$(stty -g); sh -c " + quoted(run) +
                  "; echo \"ended $?\"; [ \"$s\" = \"$(stty -g)\" ] && echo " + kept + "; read done");
}

// tmux's view of the terminal modes: alternate screen, cursor shown, keypad modes, mouse.
const std::string in_console = "1 1 1 1 0";
const std::string in_reader = "1 0 1 1 0"; // the readers hide the cursor
const std::string given_back = "0 1 0 0 0";

// Esc ends a reader: the run ends with status 0, and the terminal shows again what it showed
// before (nothing of `shown`) with its modes given back.
void expect_esc_gives_the_terminal_back(TmuxPane& pane, const std::string& shown) {
    pane.send_keys("Escape");
    ASSERT_TRUE(pane.wait_for(kept)) << pane.screen();
    const std::string after = pane.screen();
    EXPECT_NE(after.find("before the run\nended 0\n" + kept), std::string::npos) << after;
    EXPECT_EQ(after.find(shown), std::string::npos) << after;
    EXPECT_TRUE(pane.wait_for_modes(given_back)) << pane.modes();
}

std::string pid_file_name() {
    static int made = 0;
    return private_folder() + "/" + std::to_string(++made) + ".pid";
}

// Sends `signal_number` to the process whose id the pane's script wrote to `pid_file`.
void signal_program(const std::string& pid_file, int signal_number) {
    int pid = 0;
    std::ifstream(pid_file) >> pid; // written before the program started
    ASSERT_GT(pid, 0);
    kill(pid, signal_number);
}

int program_id(const std::string& pid_file) {
    int pid = 0;
    std::ifstream(pid_file) >> pid;
    return pid;
}

// The state letter of a process in /proc ('T' stopped, 'Z' ended but not yet reaped), or ' '
// when there is none.
char process_state(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return ' ';
    const size_t name_end = line.rfind(')'); // the name may hold blanks and brackets
    return name_end == std::string::npos || name_end + 2 >= line.size() ? ' ' : line[name_end + 2];
}

TEST(ConsoleInTerminal, KeysReachTheProgramAsBiosKeysAndEscGivesTheTerminalBack) {
    TmuxPane pane(script(demo));
    pane.send_keys("Enter");
    // Glyphs of control bytes, frame lines and letters of code page 437, and the pointer's line,
    // the last one the program writes.
    EXPECT_TRUE(pane.wait_until([](const std::string& s) {
        for (const char* glyph : {"Console demo", "☺", "♪", "▲", "╬", "▓", "ß", "√", "pointer"})
            if (!has(s, glyph)) return false;
        return true;
    })) << pane.screen();
    EXPECT_TRUE(pane.wait_for_modes(in_console)) << pane.modes();

    struct Typed {
        const char* keys; // tmux key names
        const char* shown;
    };
    const Typed typed[] = {
        {"a", "key 1E61"},     {"A", "key 1E41"},     {"C-c", "key 2E03"},   {"M-x", "key 2D00"},
        {"M-1", "key 7800"},   {"Enter", "key 1C0D"}, {"Tab", "key 0F09"},   {"BTab", "key 0F00"},
        {"BSpace", "key 0E08"}, {"Up", "key 4800"},   {"Down", "key 5000"},  {"Left", "key 4B00"},
        {"Right", "key 4D00"}, {"Home", "key 4700"},  {"End", "key 4F00"},   {"PPage", "key 4900"},
        {"NPage", "key 5100"}, {"IC", "key 5200"},    {"DC", "key 5300"},    {"F1", "key 3B00"},
        {"F10", "key 4400"},   {"KP+", "key 4E2B"},   {"KP-", "key 4A2D"},   {"Space", "key 3920"},
    };
    for (const Typed& t : typed) {
        pane.send_keys(t.keys);
        EXPECT_TRUE(pane.wait_for(t.shown)) << t.keys << "\n" << pane.screen();
    }
    pane.send_literal("é");
    EXPECT_TRUE(pane.wait_for("key 0082")) << pane.screen();

    pane.send_keys("Escape");
    ASSERT_TRUE(pane.wait_for(kept)) << pane.screen();
    const std::string after = pane.screen();
    EXPECT_NE(after.find("before the run"), std::string::npos) << after;
    EXPECT_NE(after.find("terminated with exit code 0"), std::string::npos) << after;
    EXPECT_EQ(after.find("Console demo"), std::string::npos) << after;
    EXPECT_TRUE(pane.wait_for_modes(given_back)) << pane.modes();
}

// Every signal that ends the process gives the terminal back first (with the mouse on, in
// `sh -c`, whose terminal nobody else sets right), and the shell sees the signal.
TEST(ConsoleInTerminal, SignalsGiveTheTerminalBack) {
    for (const int number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM,
                             SIGXCPU, SIGXFSZ, SIGPROF, SIGTRAP, SIGSYS, SIGRTMIN}) {
        const std::string status = "ended " + std::to_string(128 + number) + "\n";
        const std::string pid_file = pid_file_name();
        TmuxPane pane(script(demo + " --mouse", pid_file));
        pane.send_keys("Enter");
        ASSERT_TRUE(pane.wait_for("Console demo")) << pane.screen();
        EXPECT_TRUE(pane.wait_for_modes("1 1 1 1 1")) << pane.modes();
        signal_program(pid_file, number);
        EXPECT_TRUE(pane.wait_for(status + kept)) << strsignal(number) << "\n" << pane.screen();
        EXPECT_TRUE(pane.wait_for_modes(given_back)) << strsignal(number) << " " << pane.modes();
    }
}

// The process that the player runs the x86 engine in, once the program's screen shows.
int engine_process(const std::string& pid_file) {
    const std::string pid = std::to_string(program_id(pid_file));
    int child = 0;
    std::ifstream("/proc/" + pid + "/task/" + pid + "/children") >> child;
    return child;
}

// On the x86 engine the run happens in a child process. However that child ends, the player
// gives the terminal back, also when no handler of the child could (SIGKILL): the settings, the
// alternate screen, the cursor, the keypad and the mouse. A signal from outside ends the player
// by the same signal, with one line that says so; a fault's signal is the run's fault (70).
TEST(ConsoleInTerminal, TheX86EnginesProcessEndedFromOutsideLeavesTheTerminalGivenBack) {
    const std::string by_kill = "the x86 engine's process was ended from outside by SIGKILL, perhaps by the "
                                "system because memory ran out";
    const struct {
        std::string player;
        std::string modes; // while the program runs
        int number;
        std::string said;  // the player's line, whole
        int status;
    } cases[] = {
        {book_player + " --engine x86", in_reader, SIGKILL, "book: " + by_kill, 128 + SIGKILL},
        {intro + " --engine x86 --mouse", "1 0 1 1 1", SIGKILL, "diskintro: " + by_kill, 128 + SIGKILL},
        {book_player + " --engine x86", in_reader, SIGTERM,
         "book: the x86 engine's process was ended from outside by SIGTERM", 128 + SIGTERM},
        {book_player + " --engine x86", in_reader, SIGHUP,
         "book: the x86 engine's process was ended from outside by SIGHUP", 128 + SIGHUP},
        {intro + " --engine x86 --mouse", "1 0 1 1 1", SIGUSR1,
         "diskintro: the x86 engine's process was ended from outside by SIGUSR1", 128 + SIGUSR1},
        {book_player + " --engine x86", in_reader, SIGSEGV,
         "book: the file's code failed on the x86 engine: the emulator itself failed (SIGSEGV)", 70},
    };
    for (const auto& c : cases) {
        const std::string pid_file = pid_file_name();
        TmuxPane pane(script(c.player, pid_file), 160); // the player's line whole on one row
        pane.send_keys("Enter");
        ASSERT_TRUE(pane.wait_until([](const std::string& s) { // the page centred
            return (has(s, "┌─A Guide to Book Publications") && has(s, "Chapter 1 ┐") &&
                    has(s, "Esc-quit ──────────────────┘")) ||
                   has(s, "Compiled and Distributed by Moorquill Disks");
        })) << pane.screen();
        ASSERT_TRUE(pane.wait_for_modes(c.modes)) << pane.modes();
        const int engine = engine_process(pid_file);
        ASSERT_GT(engine, 0);
        kill(engine, c.number);
        const std::string ended = "\nended " + std::to_string(c.status) + "\n" + kept;
        ASSERT_TRUE(pane.wait_for(ended)) << strsignal(c.number) << "\n" << pane.screen();
        const std::string after = pane.screen();
        EXPECT_TRUE(has(after, "before the run\n" + c.said)) << strsignal(c.number) << "\n" << after;
        EXPECT_FALSE(has(after, "Esc-quit") || has(after, "Moorquill")) << after;
        EXPECT_TRUE(pane.wait_for_modes(given_back)) << strsignal(c.number) << " " << pane.modes();
    }
}

// The rows of a screen as capture-pane gives it.
std::vector<std::string> rows_of(const std::string& screen) {
    std::vector<std::string> rows;
    std::istringstream in(screen);
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    return rows;
}

// A player stopped from outside and continued by an interactive shell (fg) sets the terminal up
// again and draws the whole screen, several times in a row, on both engines. After SIGTSTP the
// player gives the terminal back itself. SIGSTOP cannot be caught: sent to the player, the
// terminal stays as it is until the shell takes it back (on the x86 engine the engine's process
// runs on, and stops once it finds the shell holding the terminal); sent to the x86 engine's
// process, the player gives the terminal back before it follows the stop. The shell's prompt
// counts its commands, so that each stop shows a prompt of its own.
TEST(ConsoleInTerminal, AStoppedPlayerSetsTheTerminalUpAgainWhenContinued) {
    struct Reader {
        std::string name;
        std::string player, file;
        std::string top;                           // how the frame's top row starts
        std::function<std::string(int step)> mark; // what the top row shows at each step, in its frame
        std::string key;                           // the key that goes a step on
    };
    // A chapter that fits the window has no line counter beside its number.
    const Reader book_reader{"book", book_player, quoted(SAMPLE_BOOK), "┌─A Guide to Book Publications",
                             [](int step) { return "─ Chapter " + std::to_string(step) + " "; }, "Right"};
    const Reader roll_reader{"roll", quoted(ROLL_PLAYER), quoted(SAMPLE_ROLL), "┌─Read This First─",
                             [](int step) { return "─ Line " + std::to_string(step) + " ┐"; }, "Down"};
    enum class Target { player, engine };
    const struct {
        const Reader& reader;
        std::string engine;
        int signal_number;
        Target target;
        std::string stopped_modes; // while the job stands stopped
    } cases[] = {
        {book_reader, "native", SIGTSTP, Target::player, given_back},
        {book_reader, "native", SIGSTOP, Target::player, in_reader},
        {book_reader, "x86", SIGTSTP, Target::player, given_back},
        {book_reader, "x86", SIGSTOP, Target::player, in_reader},
        {book_reader, "x86", SIGTSTP, Target::engine, given_back},
        {book_reader, "x86", SIGSTOP, Target::engine, given_back},
        {roll_reader, "native", SIGSTOP, Target::player, in_reader},
        {roll_reader, "x86", SIGSTOP, Target::player, in_reader},
        {roll_reader, "x86", SIGSTOP, Target::engine, given_back},
    };
    constexpr int rounds = 3;
    for (const auto& c : cases) {
        const std::string name = c.reader.name + " on " + c.engine + ", " + strsignal(c.signal_number) +
                                 (c.target == Target::engine ? " to the engine" : " to the player");
        const std::string pid_file = pid_file_name();
        TmuxPane pane("env PS1='shell-prompt-\\#$ ' HISTFILE=/dev/null bash --norc --noprofile -i");
        pane.send_literal("sh -c " +
                          quoted("echo $$ > " + quoted(pid_file) + "; exec " + c.reader.player + " --engine " +
                                 c.engine + " " + c.reader.file));
        pane.send_keys("Enter");
        for (int step = 1; step <= rounds; ++step) {
            // The frame whole at this step, with nothing of the shell's on it.
            const auto whole = [&](const std::string& s) {
                const std::vector<std::string> rows = rows_of(s);
                return rows.size() >= 25 && rows[0].rfind(c.reader.top, 0) == 0 && has(rows[0], c.reader.mark(step)) &&
                       rows[24].rfind("└", 0) == 0 && rows[24].size() >= 3 &&
                       rows[24].compare(rows[24].size() - 3, 3, "┘") == 0 && !has(s, "shell-prompt-");
            };
            ASSERT_TRUE(pane.wait_until(whole)) << name << ", step " << step << "\n" << pane.screen();
            EXPECT_TRUE(pane.wait_for_modes(in_reader)) << name << ", step " << step << " " << pane.modes();
            const int pid = c.target == Target::engine ? engine_process(pid_file) : program_id(pid_file);
            ASSERT_GT(pid, 0) << name;
            kill(pid, c.signal_number);
            // The shell's prompt after the stop: commands 1 (the player) and step - 1 fg's before it.
            ASSERT_TRUE(pane.wait_for("shell-prompt-" + std::to_string(step + 1) + "$"))
                << name << ", step " << step << "\n" << pane.screen();
            EXPECT_TRUE(pane.wait_for_modes(c.stopped_modes)) << name << ", step " << step << " " << pane.modes();
            pane.send_literal("fg");
            pane.send_keys("Enter");
            ASSERT_TRUE(pane.wait_until(whole)) << name << ", step " << step << " after fg\n" << pane.screen();
            EXPECT_TRUE(pane.wait_for_modes(in_reader)) << name << ", step " << step << " " << pane.modes();
            pane.send_keys(c.reader.key); // raw again: the key reaches the reader and nothing is echoed
            ASSERT_TRUE(pane.wait_until([&](const std::string& s) {
                return has(s.substr(0, s.find('\n')), c.reader.mark(step + 1));
            })) << name << ", step " << step << "\n" << pane.screen();
        }
        pane.send_keys("Escape");
        EXPECT_TRUE(pane.wait_for_modes(given_back)) << name << " " << pane.modes();
        pane.send_literal("echo ended $?");
        pane.send_keys("Enter");
        EXPECT_TRUE(pane.wait_for("\nended 0\n")) << name << "\n" << pane.screen();
    }
}

// A handler that was there before the console (a sanitizer's, which reports a crash) still
// takes a crash, and a signal sent, once the terminal is back: the demo's earlier handler says
// which it took and ends the process with status 3.
TEST(ConsoleInTerminal, AHandlerFromBeforeTakesTheCrashOnceTheTerminalIsBack) {
    const struct {
        bool sent; // else Shift-S writes where it cannot
        const char* said;
    } cases[] = {
        {false, "console_demo: the earlier handler took a fault\n"},
        {true, "console_demo: the earlier handler took a sent SIGSEGV\n"},
    };
    for (const auto& c : cases) {
        const std::string pid_file = pid_file_name();
        TmuxPane pane(script(demo + " --earlier-handler", pid_file));
        pane.send_keys("Enter");
        ASSERT_TRUE(pane.wait_for("Console demo")) << pane.screen();
        if (c.sent) signal_program(pid_file, SIGSEGV);
        else pane.send_keys("S");
        ASSERT_TRUE(pane.wait_for(kept)) << c.said << pane.screen();
        const std::string after = pane.screen();
        EXPECT_TRUE(has(after, "before the run\n" + std::string(c.said) + "ended 3\n" + kept)) << after;
        EXPECT_TRUE(pane.wait_for_modes(given_back)) << pane.modes();
    }
}

TEST(ConsoleInTerminal, AnAbortGivesTheTerminalBackWithTheMessageAfterIt) {
    TmuxPane pane(script(demo));
    pane.send_keys("Enter");
    ASSERT_TRUE(pane.wait_for("Console demo")) << pane.screen();
    pane.send_keys("X");
    ASSERT_TRUE(pane.wait_for(kept)) << pane.screen();
    const std::string after = pane.screen();
    // What the program wrote to standard error while it had the screen is shown afterwards.
    EXPECT_NE(after.find("before the run\nconsole_demo: stopped on purpose\n"), std::string::npos)
        << after;
    EXPECT_NE(after.find("ended 134"), std::string::npos) << after;
    EXPECT_TRUE(pane.wait_for_modes(given_back)) << pane.modes();
}

// A mouse report as an xterm sends it: button code, column and row, each plus 32 (the cell
// counted from 1).
std::string mouse_report(int code, int column, int row) {
    return std::string("\x1b[M") + char(32 + code) + char(33 + column) + char(33 + row);
}

TEST(ConsoleInTerminal, ThePointerAndTheLeftButtonReachTheMouseDriver) {
    TmuxPane pane(script(demo + " --mouse"));
    pane.send_keys("Enter");
    ASSERT_TRUE(pane.wait_for("Console demo")) << pane.screen();
    pane.send_literal(mouse_report(0, 10, 5)); // left button down on column 10, row 5
    EXPECT_TRUE(pane.wait_for("pointer  80, 40 buttons 1")) << pane.screen();
    pane.send_literal(mouse_report(32 + 0, 79, 24)); // dragged to the last cell
    EXPECT_TRUE(pane.wait_for("pointer 632,192 buttons 1")) << pane.screen();
    pane.send_literal(mouse_report(3, 79, 24)); // released
    EXPECT_TRUE(pane.wait_for("pointer 632,192 buttons 0")) << pane.screen();
    pane.send_literal(mouse_report(32 + 3, 0, 0)); // moved without a button
    EXPECT_TRUE(pane.wait_for("pointer   0,  0 buttons 0")) << pane.screen();
    pane.send_keys("Escape");
    EXPECT_TRUE(pane.wait_for(kept)) << pane.screen();
}

TEST(ConsoleInTerminal, TheLastScreenCanStayAfterTheRun) {
    TmuxPane pane(script(demo + " --keep"));
    pane.send_keys("Enter");
    ASSERT_TRUE(pane.wait_for("Console demo")) << pane.screen();
    pane.send_keys("Escape");
    ASSERT_TRUE(pane.wait_for(kept)) << pane.screen();
    const std::string after = pane.screen();
    EXPECT_NE(after.find("Console demo: B bell"), std::string::npos) << after;
    EXPECT_NE(after.find("key 011B"), std::string::npos) << after; // the last thing drawn
    EXPECT_TRUE(pane.wait_for_modes(given_back)) << pane.modes();
}

// While the terminal is too small the program stands still: a key typed meanwhile, even one
// that comes together with the resize, never reaches it.
TEST(ConsoleInTerminal, ASmallTerminalIsAskedToGrowAndTheProgramWaits) {
    TmuxPane pane(script(book), 60, 20);
    pane.send_keys("Enter");
    ASSERT_TRUE(pane.wait_until([](const std::string& s) {
        return has(s, "The terminal is 60 x 20 characters; this program needs 80 x") &&
               has(s, "Make the window larger to go on, or press Esc, q or");
    })) << pane.screen();
    pane.send_keys("Right"); // the next chapter, were it taken
    pane.resize(70, 20);
    ASSERT_TRUE(pane.wait_for("The terminal is 70 x 20 characters")) << pane.screen();
    pane.send_keys("Right");
    pane.resize(80, 25);
    ASSERT_TRUE(pane.wait_until(first_chapter_whole)) << pane.screen();
    // Had a Right typed while waiting got through, this one would go further than chapter 2.
    pane.send_keys("Right");
    EXPECT_TRUE(pane.wait_for("Chapter 2 Line 1 ┐")) << pane.screen();
    pane.send_keys("Escape");
    EXPECT_TRUE(pane.wait_for(kept)) << pane.screen();
}

// The tick count that the demo shows, or -1.
long shown_ticks(const std::string& screen) {
    const size_t at = screen.find("ticks ");
    return at == std::string::npos ? -1 : std::strtol(screen.c_str() + at + 6, nullptr, 10);
}

// While the terminal is too small the PC's clock stands still: between two readings of the
// demo's tick count, less time passes on the PC than outside it by at least the time that the
// terminal was too small.
TEST(ConsoleInTerminal, ThePcsClockStandsStillWhileTheTerminalIsTooSmall) {
    using namespace std::chrono;
    TmuxPane pane(script(demo));
    pane.send_keys("Enter");
    ASSERT_TRUE(pane.wait_for("ticks ")) << pane.screen();
    const auto start = steady_clock::now();
    const long before = shown_ticks(pane.screen());
    pane.resize(60, 20);
    ASSERT_TRUE(pane.wait_for("The terminal is 60 x 20 characters")) << pane.screen();
    const auto small = steady_clock::now();
    std::this_thread::sleep_for(seconds(2));
    pane.resize(80, 25);
    const auto grown = steady_clock::now();
    long after = -1;
    ASSERT_TRUE(pane.wait_until([&](const std::string& s) { return (after = shown_ticks(s)) > before; }))
        << pane.screen();
    const auto end = steady_clock::now();
    // Outside: at most end - start passed between the readings, and the PC stood still for at
    // least grown - small of it (with half a second for a reading the demo drew a while before).
    const double pc_ms = (after - before) * 1000 / 18.2065;
    const double outside_ms = double(duration_cast<milliseconds>(end - start).count());
    const double held_ms = double(duration_cast<milliseconds>(grown - small).count());
    EXPECT_LT(pc_ms, outside_ms - held_ms + 500) << before << " " << after;
    pane.send_keys("Escape");
    EXPECT_TRUE(pane.wait_for(kept)) << pane.screen();
}

// Every key waiting when the terminal has grown was typed at the small window: all are dropped,
// also behind one that stands for nothing (F11). The player stands stopped (SIGSTOP keeps the
// terminal as the player set it) while the keys and the resize come, so that they are all
// waiting when it goes on; an Esc that got through would end the book.
TEST(ConsoleInTerminal, EveryKeyTypedAtTheSmallTerminalIsDropped) {
    const std::string pid_file = pid_file_name();
    TmuxPane pane(script(book, pid_file), 60, 20);
    pane.send_keys("Enter");
    ASSERT_TRUE(pane.wait_for("The terminal is 60 x 20 characters")) << pane.screen();
    const int pid = program_id(pid_file);
    ASSERT_GT(pid, 0);
    kill(pid, SIGSTOP);
    ASSERT_TRUE(eventually([&] { return process_state(pid) == 'T'; }));
    int waiting = 0;
    for (const char* key : {"F11", "Escape"}) {
        pane.send_keys(key);
        ASSERT_TRUE(eventually([&] { return pane.input_waiting() > waiting; })) << key;
        waiting = pane.input_waiting();
    }
    pane.resize(80, 25);
    ASSERT_TRUE(eventually([&] { return pane.terminal_size() == "80 x 25"; })) << pane.terminal_size();
    kill(pid, SIGCONT);
    ASSERT_TRUE(pane.wait_until(first_chapter_whole)) << pane.screen();
    pane.send_keys("Right");
    EXPECT_TRUE(pane.wait_for("Chapter 2 Line 1 ┐")) << pane.screen();
    pane.send_keys("Escape");
    EXPECT_TRUE(pane.wait_for("ended 0\n" + kept)) << pane.screen();
}

// In a terminal of 80 x 24, a common default, the person who cannot enlarge it ends the player
// with Esc, q or Ctrl-C, and the terminal is given back.
TEST(ConsoleInTerminal, ATerminalTooSmallIsLeftWithEscQOrCtrlC) {
    for (const char* key : {"Escape", "q", "C-c"}) {
        TmuxPane pane(script(book), 80, 24);
        pane.send_keys("Enter");
        ASSERT_TRUE(pane.wait_for("or press Esc, q or Ctrl-C to quit.")) << key << "\n" << pane.screen();
        EXPECT_TRUE(pane.wait_for("The terminal is 80 x 24 characters; this program needs 80 x 25.")) << pane.screen();
        pane.send_keys(key);
        ASSERT_TRUE(pane.wait_for(kept)) << key << "\n" << pane.screen();
        const std::string after = pane.screen();
        EXPECT_NE(after.find("before the run\nbook: ended while the terminal was smaller than the 80 x 25 "
                             "characters it needs\nended 75\n" + kept),
                  std::string::npos)
            << key << "\n" << after;
        EXPECT_TRUE(pane.wait_for_modes(given_back)) << pane.modes();
    }
}

// A terminal without an alternate screen keeps the program's last screen: the book's whole
// frame stays above what the shell writes next, and the introduction's last screen as far as its
// cursor's row, as on DOS.
TEST(ConsoleInTerminal, ATerminalWithoutAnAlternateScreenKeepsTheLastScreen) {
    {
        TmuxPane pane(script("env TERM=vt100 " + book));
        pane.send_keys("Enter");
        ASSERT_TRUE(pane.wait_for("Esc-quit ──────────────────┘")) << pane.screen();
        pane.send_keys("Escape");
        ASSERT_TRUE(pane.wait_for(kept)) << pane.screen();
        std::vector<std::string> lines;
        std::istringstream history(pane.history());
        for (std::string line; std::getline(history, line);) lines.push_back(line);
        const auto top = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& l) { return l.rfind("┌─A Guide", 0) == 0; });
        ASSERT_LT(top - lines.begin() + 26, lines.end() - lines.begin()) << pane.history();
        EXPECT_EQ(top[-1], "before the run");
        for (int row = 1; row < 24; ++row) EXPECT_EQ(top[row].rfind("│", 0), 0u) << row << "\n" << pane.history();
        EXPECT_EQ(top[24].rfind("└", 0), 0u) << pane.history();
        EXPECT_EQ(top[25], "ended 0");
    }
    {
        TmuxPane pane(script("env TERM=vt100 " + intro));
        pane.send_keys("Enter");
        ASSERT_TRUE(pane.wait_for("Compiled and Distributed by Moorquill Disks")) << pane.screen();
        pane.send_keys("Space");
        ASSERT_TRUE(pane.wait_for("#102  README")) << pane.screen();
        pane.send_keys("Space");
        ASSERT_TRUE(pane.wait_for(kept)) << pane.screen();
        const std::string after = pane.screen(); // the page drawn from the top row on
        EXPECT_EQ(after.rfind("\n        From Moorquill Disks, 8 Kiln Yard, Fenby Cross, Westmarch 407\n\nended 57\n" +
                              kept, 0), 0u)
            << after;
    }
}

// A terminal type that cannot place the cursor, or that this system does not know, is refused
// before anything is drawn, as a missing terminal is.
TEST(ConsoleInTerminal, ATerminalThatCannotPlaceTheCursorIsRefused) {
    const struct {
        const char* term;
        const char* message;
    } cases[] = {
        {"dumb", "book: no terminal to run in: the terminal type 'dumb' (TERM) cannot place the cursor; "
                 "give the keys with --keys \"KEY ...\" instead\n"},
        {"no-such-terminal", "the terminal type 'no-such-terminal' (TERM) is unknown"},
    };
    for (const auto& c : cases) {
        TmuxPane pane(script("env TERM=" + std::string(c.term) + " " + book), 200, 25);
        pane.send_keys("Enter");
        ASSERT_TRUE(pane.wait_for(kept)) << c.term << "\n" << pane.screen();
        const std::string after = pane.screen();
        EXPECT_NE(after.find(c.message), std::string::npos) << after;
        EXPECT_NE(after.find("ended 69\n"), std::string::npos) << after;
        EXPECT_TRUE(pane.wait_for_modes(given_back)) << pane.modes();
    }
}

// What a print command says (a request id, a warning) waits until the book has given the
// terminal back, instead of landing on the book's screen. The command (print-command.sh in the
// build tree, found through PATH) says its words, then makes the file that STARTED names.
TEST(ConsoleInTerminal, APrintCommandsOutputComesAfterTheBook) {
    const std::string started = private_folder() + "/print command started";
    const std::string path = std::string(PRINT_COMMAND_FOLDER) + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    TmuxPane pane(script("env PATH=" + quoted(path) + " STARTED=" + quoted(started) + " " + book_player +
                         " --lpt1 '|print-command.sh' " + quoted(SAMPLE_BOOK)));
    pane.send_keys("Enter");
    ASSERT_TRUE(pane.wait_for("Chapter 1 ┐")) << pane.screen();
    pane.send_keys("P");
    ASSERT_TRUE(pane.wait_for("PRINTOUT")) << pane.screen();
    pane.send_keys("Enter");
    // The printout is done once the dialog and the PRINTING box are gone.
    ASSERT_TRUE(pane.wait_until([](const std::string& s) {
        return !has(s, "PRINTOUT") && !has(s, "PRINTING") && s.rfind("┌─A Guide to Book Publications", 0) == 0;
    })) << pane.screen();
    // Once the command has spoken, the book's screen is still whole.
    for (int tries = 0; !std::filesystem::exists(started); ++tries) {
        ASSERT_LT(tries, 6000) << "the print command did not start";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string during = pane.screen();
    EXPECT_EQ(during.rfind("┌─A Guide to Book Publications", 0), 0u) << during;
    EXPECT_FALSE(has(during, "request id")) << during;
    EXPECT_FALSE(has(during, "a warning")) << during;
    pane.send_keys("Escape");
    ASSERT_TRUE(pane.wait_for(kept)) << pane.screen();
    const std::string after = pane.screen();
    EXPECT_TRUE(has(after, "before the run\nrequest id is office-42\nprinted\na warning\nended 0\n")) << after;
    EXPECT_FALSE(has(after, "A Guide")) << after;
}

// A player that ignores SIGHUP (started under `trap '' HUP`) is not left running for ever when
// its terminal closes: the book's next wait for a key finds no keys and ends the run, as a key
// script that ran out does (status 124).
TEST(ConsoleInTerminal, APlayerThatIgnoresHangUpsEndsWhenItsTerminalCloses) {
    const std::string pid_file = pid_file_name();
    const std::string status_file = private_folder() + "/hang-up status";
    TmuxPane pane("sh -c " + quoted("trap '' HUP; sh -c " + quoted("echo $$ > " + quoted(pid_file) + "; exec " + book) +
                                    "; echo $? > " + quoted(status_file)));
    ASSERT_TRUE(pane.wait_for("Esc-quit ──────────────────┘")) << pane.screen();
    pane.kill_server();
    std::string status;
    EXPECT_TRUE(eventually([&] {
        std::getline(std::ifstream(status_file), status);
        return !status.empty();
    }));
    EXPECT_EQ(status, "124");
    const int pid = program_id(pid_file);
    if (status.empty() && pid > 0) kill(pid, SIGKILL); // left running: not for ever
}

// The book player reads the sample book at the terminal; Esc and SIGTERM give the terminal back.
TEST(ConsoleInTerminal, TheBookIsReadAtTheTerminal) {
    {
        TmuxPane pane(script(book));
        pane.send_keys("Enter");
        EXPECT_TRUE(pane.wait_until(first_chapter_whole)) << pane.screen();
        EXPECT_TRUE(pane.wait_for_modes(in_reader)) << pane.modes();

        pane.send_keys("Enter"); // the index
        ASSERT_TRUE(pane.wait_for("Chapter  Subject:")) << pane.screen();
        pane.send_keys("Down Down Enter"); // chapter 3
        EXPECT_TRUE(pane.wait_for("Chapter 3 ┐")) << pane.screen();
        pane.send_keys("Right");
        EXPECT_TRUE(pane.wait_for("Chapter 4 Line 1 ┐")) << pane.screen();
        expect_esc_gives_the_terminal_back(pane, "A Guide");
    }
    {
        const std::string pid_file = pid_file_name();
        TmuxPane pane(script(book + " 0", pid_file));
        pane.send_keys("Enter");
        ASSERT_TRUE(pane.wait_for("Chapter  Subject:")) << pane.screen();
        signal_program(pid_file, SIGTERM);
        ASSERT_TRUE(pane.wait_for(kept)) << pane.screen();
        const std::string after = pane.screen();
        EXPECT_NE(after.find("before the run\n"), std::string::npos) << after;
        EXPECT_NE(after.find("ended 143\n" + kept), std::string::npos) << after;
        EXPECT_EQ(after.find("A Guide"), std::string::npos) << after;
        EXPECT_TRUE(pane.wait_for_modes(given_back)) << pane.modes();
    }
}

// The roll player reads the sample roll at the terminal: the counter follows the keys, the print
// dialog opens and closes, and Esc gives the terminal back.
TEST(ConsoleInTerminal, TheRollIsReadAtTheTerminal) {
    TmuxPane pane(script(roll + " 40"));
    pane.send_keys("Enter");
    ASSERT_TRUE(pane.wait_until([](const std::string& s) {
        return s.rfind("┌─Read This First─", 0) == 0 && has(s, "Line 40 ┐") &&
               has(s, "└─────────────────── ↑ ↓ PgUp PgDn Home End Print Esc=quit ────");
    })) << pane.screen();
    EXPECT_TRUE(pane.wait_for_modes(in_reader)) << pane.modes();
    pane.send_keys("Home");
    EXPECT_TRUE(pane.wait_until([](const std::string& s) {
        return has(s, "Line 1 ┐") && has(s, "│  ┌──────────────┬───"); // the table
    })) << pane.screen();
    pane.send_keys("NPage Down");
    EXPECT_TRUE(pane.wait_for("Line 24 ┐")) << pane.screen();
    pane.send_keys("End");
    EXPECT_TRUE(pane.wait_for("│→")) << pane.screen(); // the closing line on the window's last row
    pane.send_keys("p");
    ASSERT_TRUE(pane.wait_for("PRINTOUT")) << pane.screen();
    pane.send_keys("Escape");
    ASSERT_TRUE(pane.wait_until([](const std::string& s) {
        return !has(s, "PRINTOUT") && has(s, "Have a good read.");
    })) << pane.screen();
    expect_esc_gives_the_terminal_back(pane, "Read This First");
}

// The introduction player at the terminal with the mouse: Ctrl-C asks its question on the notice
// and N goes on to the catalogue, a click closes it, and the closing screen stays after the run,
// the shell going on from the cursor's row as DOS does; the exit status is the click's Enter.
TEST(ConsoleInTerminal, TheIntroductionLeavesItsLastScreen) {
    TmuxPane pane(script(intro + " --mouse"));
    pane.send_keys("Enter");
    ASSERT_TRUE(pane.wait_for("Compiled and Distributed by Moorquill Disks")) << pane.screen();
    EXPECT_TRUE(pane.wait_for_modes("1 0 1 1 1")) << pane.modes(); // the cursor hidden, the mouse on
    pane.send_keys("C-c");
    ASSERT_TRUE(pane.wait_for("Terminate job (Y/N)?")) << pane.screen();
    pane.send_keys("x");
    ASSERT_TRUE(pane.wait_for("Terminate job (Y/N)?\nTerminate job (Y/N)?")) << pane.screen();
    pane.send_keys("n");
    ASSERT_TRUE(pane.wait_for("#102  README")) << pane.screen();
    pane.send_literal(mouse_report(0, 40, 12)); // the left button pressed on the catalogue
    ASSERT_TRUE(pane.wait_for(kept)) << pane.screen();
    const std::string after = pane.screen();
    EXPECT_NE(after.find("before the run\n\n        From Moorquill Disks, 8 Kiln Yard, Fenby Cross, Westmarch 407\n"
                         "\nended 28\n" + kept),
              std::string::npos)
        << after;
    EXPECT_TRUE(pane.wait_for_modes(given_back)) << pane.modes();
}

} // namespace
