// A terminal for tests: a pane of a private tmux server of the given size, running one shell
// command. Keys go in with send-keys; the screen and the terminal's modes come back out.
#pragma once
#include <functional>
#include <string>

// `s` quoted for the shell.
std::string quoted(const std::string& s);

// Polls until `holds` does (true), or gives up after a minute (false): a wait that holds costs
// only the time it takes, however slow the machine is.
bool eventually(const std::function<bool()>& holds);

// A folder of this test process's own with a short name (a tmux socket's path has to be
// short), for sockets and small files; removed when the process ends.
const std::string& private_folder();

class TmuxPane {
public:
    TmuxPane(const std::string& command, int columns = 80, int rows = 25);
    ~TmuxPane();
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    void send_keys(const std::string& keys);         // tmux key names, blank-separated
    void send_literal(const std::string& text);      // characters as typed
    void resize(int columns, int rows);
    void kill_server(); // the terminal closes: what runs in it sees it hang up
    std::string screen() const;                       // the visible pane, one line per row
    std::string history() const;                      // what scrolled off the top, then the screen
    // What a process that has the terminal meanwhile does to it: `bytes` written to it, its
    // settings made sane (cooked, with echo).
    void type_on_terminal(const std::string& bytes);
    void set_terminal_sane();
    std::string modes() const;                        // "alternate cursor keypad keypad-cursor mouse"
    std::string terminal_size() const;                // the pane's terminal as its programs see it: "80 x 25"
    int input_waiting() const;                        // bytes typed that no program has read yet

    // Each wait polls until what it waits for holds (true) or gives up after a minute (false):
    // a wait that holds costs only the time it takes, however slow the machine is.
    bool wait_until(const std::function<bool(const std::string& screen)>& holds) const;
    bool wait_for(const std::string& text) const;     // the screen contains `text`
    bool wait_for_modes(const std::string& modes) const;

private:
    std::string tmux(const std::string& arguments) const;
    std::string terminal_device() const;
    std::string socket_; // the private server's socket file
};
