/*
 * Runs a program under test in a detached tmux session so tests can send keys, read its screen and
 * inspect the pane's terminal device. Each TmuxPane starts its own tmux server on a socket inside
 * one temporary folder, which every pane in the process shares and which is removed at exit. Each
 * operation is a tmux command run through the shell, with its output captured. The waits poll a
 * condition every 10 ms for up to a minute. The terminal helpers open the pane's tty directly to
 * write bytes, read the window size or count pending input.
 */
#include "tmux_pane.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

// Wraps s in single quotes for the shell and turns each embedded quote into '\'' (close, escaped
// quote, reopen), so it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

namespace {

// Returns everything the shell command wrote; pclose's exit status is dropped, so a failure shows
// only in the returned text.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Numbers the sockets 1, 2, 3 in the order the panes are made.
int panes_made = 0; // each pane has a server of its own: a server being killed is never reused

// Long enough for a machine under any load; a wait that holds returns as soon as it does.
constexpr auto wait_limit = std::chrono::seconds(60);

// Tries /tmp first and falls back to TMPDIR; the destructor removes the folder and its contents
// and ignores any error.
struct Folder {
    std::string path;
    Folder() {
        // In /tmp rather than TMPDIR, whose name may be long or hold blanks.
        const char* const bases[] = {"/tmp", std::getenv("TMPDIR")};
        for (const char* base : bases) {
            if (base == nullptr) continue;
            std::string name = std::string(base) + "/ct-XXXXXX";
            if (mkdtemp(name.data()) != nullptr) {
                path = name;
                return;
            }
        }
        throw std::runtime_error("cannot make a folder for the terminal tests");
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

// Returns true as soon as holds does; it returns false only once a check fails after the deadline,
// so a slow machine costs time rather than a failure.
bool eventually(const std::function<bool()>& holds) {
    const auto deadline = std::chrono::steady_clock::now() + wait_limit;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A function-local static, so the folder is made on the first call and removed at program exit.
const std::string& private_folder() {
    static const Folder folder;
    return folder.path;
}

// The first pane's socket is <folder>/1; -f /dev/null keeps any user config out, and \; chains the
// settings and the new session into a single tmux call.
TmuxPane::TmuxPane(const std::string& command, int columns, int rows)
    : socket_(private_folder() + "/" + std::to_string(++panes_made)) {
    // Esc reaches the program at once, and the pane stays readable after its command ends.
    tmux("-f /dev/null start-server \\; set-option -g escape-time 0 \\; "
         "set-option -g remain-on-exit on \\; new-session -d -x " + std::to_string(columns) +
         " -y " + std::to_string(rows) + " " + quoted(command));
}

TmuxPane::~TmuxPane() {
    tmux("kill-server");
    std::remove(socket_.c_str()); // the server leaves it behind
}

std::string TmuxPane::tmux(const std::string& arguments) const {
    // A private server, also when the tests run inside a tmux session of their own.
    return run("env -u TMUX tmux -u -S " + quoted(socket_) + " " + arguments + " 2>&1");
}

// The keys go unquoted, so tmux reads names such as Enter or C-c; send_literal quotes the text and
// adds -l so each character is sent as it is.
void TmuxPane::send_keys(const std::string& keys) { tmux("send-keys " + keys); }
void TmuxPane::send_literal(const std::string& text) { tmux("send-keys -l " + quoted(text)); }
void TmuxPane::resize(int columns, int rows) {
    tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}
void TmuxPane::kill_server() { tmux("kill-server"); }
std::string TmuxPane::screen() const { return tmux("capture-pane -p"); }
// -S - starts the capture at the top of the scrollback, while screen shows only the visible rows.
std::string TmuxPane::history() const { return tmux("capture-pane -p -S -"); }

std::string TmuxPane::terminal_device() const {
    // The path comes back with a trailing newline, which is stripped before it is opened.
    std::string device = tmux("display-message -p '#{pane_tty}'");
    while (!device.empty() && device.back() == '\n') device.pop_back();
    return device;
}

void TmuxPane::type_on_terminal(const std::string& bytes) {
    // The ofstream is a temporary, so the device is flushed and closed at the end of the
    // statement.
    std::ofstream(terminal_device(), std::ios::binary) << bytes;
}

// stty acts on its standard input, here redirected from the pane's tty.
void TmuxPane::set_terminal_sane() { run("stty sane < " + quoted(terminal_device())); }

std::string TmuxPane::modes() const {
    return tmux("display-message -p '#{alternate_on} #{cursor_flag} #{keypad_flag} "
                "#{keypad_cursor_flag} #{mouse_any_flag}'");
}

// Gives "columns x rows", such as "80 x 24", or an empty string if the tty cannot be opened or
// queried; O_NOCTTY keeps it from becoming the controlling terminal.
std::string TmuxPane::terminal_size() const {
    const int fd = open(terminal_device().c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    winsize size{};
    const bool known = fd >= 0 && ioctl(fd, TIOCGWINSZ, &size) == 0;
    if (fd >= 0) close(fd);
    return known ? std::to_string(size.ws_col) + " x " + std::to_string(size.ws_row) : std::string();
}

// Returns the count of unread bytes on the tty, or -1 when it cannot be opened or FIONREAD fails.
int TmuxPane::input_waiting() const {
    const int fd = open(terminal_device().c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    int waiting = -1;
    if (fd >= 0 && ioctl(fd, FIONREAD, &waiting) != 0) waiting = -1;
    if (fd >= 0) close(fd);
    return waiting;
}

bool TmuxPane::wait_until(const std::function<bool(const std::string&)>& holds) const {
    // Captures the screen again on every poll, so each check sees the latest output.
    return eventually([&] { return holds(screen()); });
}

bool TmuxPane::wait_for(const std::string& text) const {
    return wait_until([&](const std::string& s) { return s.find(text) != std::string::npos; });
}

bool TmuxPane::wait_for_modes(const std::string& expected) const {
    // display-message ends its output with a newline, so the expected flags need one added for the
    // exact comparison.
    return eventually([&] { return modes() == expected + "\n"; });
}
