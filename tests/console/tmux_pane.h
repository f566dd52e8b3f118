// A terminal for tests: a pane of a private tmux server of the given size, running one shell
// command. Keys go in with send-keys; the screen and the terminal's modes come back out.
#pragma once
#include <string>

// `s` quoted for the shell.
std::string quoted(const std::string& s);

class TmuxPane {
public:
    TmuxPane(const std::string& command, int columns = 80, int rows = 25);
    ~TmuxPane();
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    void send_keys(const std::string& keys);         // tmux key names, blank-separated
    void send_literal(const std::string& text);      // characters as typed
    void resize(int columns, int rows);
    std::string screen() const;                       // the visible pane, one line per row
    std::string modes() const;                        // "alternate cursor keypad keypad-cursor mouse"
    // Waits until the screen contains `text` (true), or gives up after some seconds (false).
    bool wait_for(const std::string& text) const;
    bool wait_for_modes(const std::string& modes) const;

private:
    std::string tmux(const std::string& arguments) const;
    std::string socket_; // the private server's socket file
};
