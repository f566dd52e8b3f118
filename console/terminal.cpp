#include "console/terminal.h"
#include "console/terminal_capabilities.h"
#include "console/terminal_guard.h"
#include "console/terminal_type.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <curses.h>

namespace console {
namespace {

bool locale_is_utf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && std::strcmp(codeset, "UTF-8") == 0;
}

NamedKey named_key(int code) {
    switch (code) {
    case KEY_UP: return NamedKey::up;
    case KEY_DOWN: return NamedKey::down;
    case KEY_LEFT: return NamedKey::left;
    case KEY_RIGHT: return NamedKey::right;
    case KEY_HOME: case KEY_A1: case KEY_FIND: return NamedKey::home;
    case KEY_END: case KEY_C1: case KEY_SELECT: return NamedKey::end;
    case KEY_PPAGE: case KEY_A3: return NamedKey::page_up;
    case KEY_NPAGE: case KEY_C3: return NamedKey::page_down;
    case KEY_IC: return NamedKey::insert;
    case KEY_DC: return NamedKey::del;
    case KEY_BACKSPACE: return NamedKey::backspace;
    case KEY_ENTER: return NamedKey::keypad_enter;
    case KEY_BTAB: return NamedKey::back_tab;
    default: break;
    }
    if (code >= KEY_F(1) && code <= KEY_F(10))
        return NamedKey(int(NamedKey::f1) + code - KEY_F(1));
    return NamedKey::none;
}

// The key code of an escape sequence: the one ncurses knows it by, or a new one.
int bind_sequence(const std::string& sequence, int code) {
    if (sequence.empty()) return code;
    const int known = key_defined(sequence.c_str());
    if (known > 0) return known;
    if (known < 0) return code; // a prefix of another key's sequence: leave it alone
    if (code == 0) {
        code = KEY_MAX + 1;
        for (char* bound; (bound = keybound(code, 0)) != nullptr; ++code) std::free(bound);
    }
    define_key(sequence.c_str(), code);
    return code;
}

SCREEN* screen = nullptr;
constexpr mmask_t mouse_events = BUTTON1_PRESSED | BUTTON1_RELEASED | REPORT_MOUSE_POSITION;
constexpr const char* mouse_all_moves_on = "\x1b[?1003h"; // every pointer move, not only drags
constexpr int alt_key_wait_ms = 0; // the rest of an Alt sequence comes in the same burst
constexpr int escape_delay_ms = 25;

// Reads what has come (ncurses waits only for the rest of an escape sequence). In the background
// the read fails at once instead of stopping the process: a read stopped there would go on after
// the continue and wait for a whole line in the settings the shell left.
int read_waiting(WINDOW* input, wint_t* ch) {
    sigset_t from_background, old;
    sigemptyset(&from_background);
    sigaddset(&from_background, SIGTTIN);
    sigprocmask(SIG_BLOCK, &from_background, &old);
    wtimeout(input, 0);
    const int status = wget_wch(input, ch);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return status;
}

// Empties the pipe through which the handlers wake the reader; true when it held anything.
bool drain_wake_pipe() {
    char drained[64];
    bool told = false;
    while (::read(guard::wake_fd(), drained, sizeof drained) > 0) told = true;
    return told;
}

} // namespace

Terminal::Terminal(bool mouse) : mouse_(mouse) {
    if (screen != nullptr) throw TerminalError("the terminal is already in use");
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        throw TerminalError("standard input and output must be a terminal");
    if (const std::string fault = terminal_type_fault(); !fault.empty()) throw TerminalError(fault);

    // The glyphs go out as UTF-8: take the locale from the environment and, when that is not
    // UTF-8, the C locale's UTF-8 form.
    if (!locale_is_utf8()) std::setlocale(LC_CTYPE, "");
    if (!locale_is_utf8()) std::setlocale(LC_CTYPE, "C.UTF-8");

    termios found{};
    if (tcgetattr(STDIN_FILENO, &found) != 0) throw TerminalError("cannot read the terminal's settings");
    std::fflush(stdout); // what the process wrote before goes out before the alternate screen

    // ncurses writes to a handle of its own on the terminal, so that a frame can be gathered
    // in memory and sent in one write (see flush); without that memory frames go out as they
    // are drawn.
    const int output_fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    output_ = output_fd >= 0 ? fdopen(output_fd, "w") : nullptr;
    if (output_ == nullptr) {
        if (output_fd >= 0) close(output_fd);
        throw TerminalError("cannot open the terminal for output");
    }
    std::setvbuf(output_, nullptr, _IONBF, 0);
    frame_fd_ = memfd_create("console-frame", MFD_CLOEXEC);

    // Our handlers first, so that ncurses leaves these signals to us.
    if (!guard::take_signals()) {
        release();
        throw TerminalError("cannot watch the terminal's size");
    }
    signals_taken_ = true;

    guard::set_taken(true); // ncurses may set modes from here on
    screen = newterm(nullptr, output_, stdin);
    if (screen == nullptr) {
        release();
        const char* term = std::getenv("TERM");
        throw TerminalError(std::string("unknown terminal type '") + (term ? term : "") + "'");
    }
    set_term(screen);

    guard::arm(found, leave_sequence(mouse_));
    guard::hold_stderr();
    open_ = true;

    raw(); // Ctrl-C and Ctrl-Z are keys of the program, not signals
    noecho();
    nonl();
    tcgetattr(STDIN_FILENO, &program_settings_);
    typeahead(-1); // a frame is drawn whole, also while keys come in
    // Keys are read through a pad of their own: reading a pad never draws on the terminal.
    input_ = newpad(1, 1);
    keypad(input_, TRUE);
    set_escdelay(escape_delay_ms);
    keypad_plus_code_ = bind_sequence(capability("kpADD"), bind_sequence("\x1bOk", 0));
    keypad_minus_code_ = bind_sequence(capability("kpSUB"), bind_sequence("\x1bOm", 0));

    if (has_colors() && start_color() == OK) {
        if (COLORS >= 16 && COLOR_PAIRS >= 128) colour_count_ = 16;
        else if (COLORS >= 8 && COLOR_PAIRS >= 64) colour_count_ = 8;
        // Pair fg x 8 + bg; pair 0 (black on black) is never needed: see put().
        for (int fg = 0; fg < colour_count_; ++fg)
            for (int bg = 0; bg < 8; ++bg)
                if (fg * 8 + bg != 0) init_pair(short(fg * 8 + bg), short(fg), short(bg));
    }
    if (mouse_) {
        mouseinterval(0); // presses and releases as they come, no clicks
        mousemask(mouse_events, nullptr);
    }
    erase();
    flush();
    if (mouse_) guard::write_all(STDOUT_FILENO, mouse_all_moves_on, std::strlen(mouse_all_moves_on));
}

Terminal::~Terminal() { leave(); }

// Undoes what the constructor set up outside ncurses, as far as it got.
void Terminal::release() {
    guard::set_taken(false);
    if (signals_taken_) guard::give_back_signals();
    signals_taken_ = false;
    if (frame_fd_ >= 0) close(frame_fd_);
    frame_fd_ = -1;
    if (output_ != nullptr) std::fclose(output_);
    output_ = nullptr;
}

void Terminal::leave(std::string_view after, int go_on_at_row) {
    if (!open_) return;
    sigset_t old;
    guard::block_signals(old);
    guard::disarm();
    if (mouse_) {
        mousemask(0, nullptr);
        guard::write_all(STDOUT_FILENO, "\x1b[?1003l", 8);
    }
    wattrset(stdscr, A_NORMAL);
    curs_set(1);
    keypad(input_, FALSE);
    delwin(input_);
    input_ = nullptr;
    const int rows = LINES;
    endwin(); // the cursor on the bottom row
    if (go_on_at_row >= rows) {
        guard::write_all(STDOUT_FILENO, "\r\n", 2); // below the bottom row: the screen moves up a line
    } else if (go_on_at_row >= 0) {
        const std::string place = capability("cup");
        const char* move = place.empty() ? nullptr : tiparm(place.c_str(), go_on_at_row, 0);
        if (move != nullptr) guard::write_all(STDOUT_FILENO, move, std::strlen(move));
    }
    delscreen(screen);
    screen = nullptr;
    open_ = false;
    guard::set_terminal(guard::found_settings());
    std::fflush(stdout);
    guard::write_all(STDOUT_FILENO, after.data(), after.size());
    guard::give_back_stderr();
    release();
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

bool Terminal::has_alternate_screen() const { return !capability("smcup").empty(); }

int Terminal::rows() const { return getmaxy(stdscr); }
int Terminal::columns() const { return getmaxx(stdscr); }

void Terminal::erase() {
    wattrset(stdscr, A_NORMAL);
    werase(stdscr);
}

void Terminal::put(int row, int column, char32_t glyph, const CellStyle& style) {
    attr_t attrs = A_NORMAL;
    if (style.blink) attrs |= A_BLINK;
    if (style.underline) attrs |= A_UNDERLINE;
    wchar_t text[2] = {wchar_t(glyph), 0};
    int fg = style.fg;
    short pair = 0;
    if (fg == style.bg) { // text in its own background colour shows nothing
        text[0] = L' ';
        fg = style.bg ^ 7;
    }
    if (colour_count_ > 0) {
        if (fg >= colour_count_) {
            fg -= 8;
            attrs |= A_BOLD;
        }
        pair = short(fg * 8 + style.bg);
    } else {
        if (fg >= 8) attrs |= A_BOLD;
        if (style.bg != 0) attrs |= A_REVERSE;
    }
    cchar_t cell;
    setcchar(&cell, text, attrs, pair, nullptr);
    mvwadd_wch(stdscr, row, column, &cell); // the bottom-right cell reports ERR but is drawn
}

void Terminal::text(int row, int column, std::string_view utf8) {
    wattrset(stdscr, A_NORMAL);
    mvwaddnstr(stdscr, row, column, utf8.data(), int(utf8.size()));
}

void Terminal::cursor(bool visible, int row, int column) {
    cursor_visible_ = visible;
    cursor_row_ = row;
    cursor_column_ = column;
}

// What ncurses writes for one refresh is gathered in memory and goes to the terminal in one
// write: a person never sees half a frame, and a reader of the terminal never reads one.
// A stop (SIGTSTP) waits until the frame is out: else the rest of it would land on the screen
// of whoever has the terminal while the process stands, or after it is continued.
void Terminal::flush() {
    sigset_t stop, old;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_BLOCK, &stop, &old);
    stay_in_the_foreground();
    set_up_again_if_continued(); // also when the process was continued while it ran
    const bool gathering = gather_frame();
    curs_set(cursor_visible_ ? 1 : 0);
    if (cursor_visible_) wmove(stdscr, cursor_row_, cursor_column_);
    wrefresh(stdscr);
    if (resumed_) {
        resumed_ = false;
        if (mouse_) {
            mousemask(mouse_events, nullptr);
            guard::write_all(fileno(output_), mouse_all_moves_on, std::strlen(mouse_all_moves_on));
        }
    }
    if (gathering) send_frame(true);
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// From here on what ncurses writes is gathered; false when it cannot be.
bool Terminal::gather_frame() { return frame_fd_ >= 0 && dup3(frame_fd_, fileno(output_), O_CLOEXEC) >= 0; }

// Ends the gathering: what was gathered goes to the terminal in one write, or is dropped.
void Terminal::send_frame(bool send) {
    dup3(STDOUT_FILENO, fileno(output_), O_CLOEXEC);
    const off_t length = lseek(frame_fd_, 0, SEEK_CUR);
    std::string frame(size_t(std::max<off_t>(length, 0)), '\0');
    const ssize_t got = send && length > 0 ? pread(frame_fd_, frame.data(), frame.size(), 0) : 0;
    if (ftruncate(frame_fd_, 0) != 0 || lseek(frame_fd_, 0, SEEK_SET) != 0) {
        close(frame_fd_); // frames go out as they are drawn from now on
        frame_fd_ = -1;
    }
    if (got > 0) guard::write_all(STDOUT_FILENO, frame.data(), size_t(got));
}

void Terminal::bell() { beep(); }

// A size change or a continue that the handlers told: true when the whole screen is to be
// drawn again.
bool Terminal::take_resize() {
    const bool told = drain_wake_pipe() || woken_;
    woken_ = false;
    if (!told) return false;
    set_up_again_if_continued();
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
    resize_term(size.ws_row, size.ws_col);
    clearok(curscr, TRUE); // the terminal may have moved or wiped what it showed
    return true;
}

// A process of a job whose terminal the shell has taken back (one that runs on while the job
// stands stopped, such as a player's child under SIGSTOP sent to the player, or one continued in
// the background) stops as a read from the background would stop it, and goes on once it is
// continued in the foreground: it neither reads nor draws on the shell's terminal meanwhile.
// Where the stop does not take (SIGTTIN ignored, or a group that no shell can continue), it
// waits for a continue, a size change or a hang-up.
void Terminal::stay_in_the_foreground() {
    while (!input_gone_ && guard::in_background()) {
        kill(getpid(), SIGTTIN);
        if (!guard::in_background()) break;
        pollfd fds[2] = {{guard::wake_fd(), POLLIN, 0}, {STDIN_FILENO, 0, 0}};
        if (poll(fds, 2, -1) <= 0) continue;
        if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) input_gone_ = true;
        if (drain_wake_pipe()) woken_ = true;
    }
}

// After a continue the terminal was given back while the process stood stopped (or was changed
// meanwhile by whoever had it). ncurses is told that it left, with what it would write for that
// dropped, so that its next refresh sets the terminal up again; the mouse modes follow.
void Terminal::set_up_again_if_continued() {
    if (!guard::take_continued()) return;
    guard::set_taken(true); // whoever had the terminal meanwhile may have given it back for us
    if (gather_frame()) {
        endwin();
        curs_set(1); // as the terminal shows it now: the next frame hides it again
        send_frame(false);
    }
    guard::set_terminal(program_settings_); // ncurses cannot while it gathers
    resumed_ = true;
}

Terminal::Raw Terminal::next_raw(int timeout_ms) {
    if (has_pending_) {
        has_pending_ = false;
        return pending_;
    }
    if (input_gone_) return {ERR, 0}; // nothing will come: no wait
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
    for (;;) {
        stay_in_the_foreground();
        if (input_gone_) return {ERR, 0};
        if (take_resize()) return {KEY_CODE_YES, wint_t(KEY_RESIZE)};
        Raw raw{};
        raw.status = read_waiting(input_, &raw.ch);
        if (raw.status != ERR) return raw;

        int wait_ms = -1;
        if (timeout_ms >= 0) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return {ERR, 0};
            wait_ms = int(left);
        }
        pollfd fds[2] = {{guard::wake_fd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        poll(fds, 2, wait_ms);
        if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            input_gone_ = true; // a terminal that has gone away reads as nothing, at once
            return {ERR, 0};
        }
    }
}

TermEvent Terminal::read(int timeout_ms) { return event_of(next_raw(timeout_ms)); }

bool Terminal::input_gone() const { return input_gone_; }

// Each waiting event is read as read() would (a mouse event moves the button's state along),
// also past one that maps to nothing.
void Terminal::discard_input() {
    for (Raw raw; (raw = next_raw(0)).status != ERR;) event_of(raw);
}

TermEvent Terminal::event_of(Raw raw) {
    TermEvent event;
    if (raw.status == KEY_CODE_YES) {
        const int code = int(raw.ch);
        if (code == KEY_RESIZE) {
            event.kind = TermEvent::Kind::resize;
        } else if (code == KEY_MOUSE) {
            MEVENT mouse;
            if (getmouse(&mouse) != OK) return event;
            if (mouse.bstate & BUTTON1_PRESSED) left_down_ = true;
            if (mouse.bstate & BUTTON1_RELEASED) left_down_ = false;
            event.kind = TermEvent::Kind::mouse;
            event.row = mouse.y;
            event.column = mouse.x;
            event.left_button = left_down_;
        } else {
            event.key.named = code == keypad_plus_code_    ? NamedKey::keypad_plus
                              : code == keypad_minus_code_ ? NamedKey::keypad_minus
                                                           : named_key(code);
            if (event.key.named != NamedKey::none) event.kind = TermEvent::Kind::key;
        }
        return event;
    }
    if (raw.status != OK) return event;
    event.kind = TermEvent::Kind::key;
    event.key.ch = char32_t(raw.ch);
    if (raw.ch == 0x1B) {
        // Esc followed at once by a printable character is how terminals send Alt with it.
        const Raw next = next_raw(alt_key_wait_ms);
        if (next.status == OK && next.ch >= 0x20 && next.ch != 0x7F) {
            event.key.ch = char32_t(next.ch);
            event.key.alt = true;
        } else if (next.status != ERR) {
            pending_ = next;
            has_pending_ = true;
        }
    }
    return event;
}

} // namespace console
