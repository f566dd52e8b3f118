// A terminal lent to a child process that runs a Terminal on it (a player's run on the x86
// engine). Made before the child starts, it keeps what gives the terminal back: the settings as
// they are then, and what leaves the modes that a Terminal sets. The child marks, in memory that
// both processes share, whether the terminal may show its modes; a child ended before it could
// give the terminal back (by SIGKILL, which no handler sees) leaves the mark set, and
// take_back() gives the terminal back for it.
#pragma once
#include <csignal>
#include <string>
#include <termios.h>

namespace console {

class LentTerminal {
public:
    explicit LentTerminal(bool mouse);
    ~LentTerminal();
    LentTerminal(const LentTerminal&) = delete;
    LentTerminal& operator=(const LentTerminal&) = delete;

    // Once the child has ended: gives the terminal back when the child left it with its modes;
    // true when it did.
    bool take_back();
    // The child stands stopped with the terminal in its modes (SIGSTOP, which no handler of its
    // own sees): gives the terminal back while it stands, as the child does itself after
    // SIGTSTP, unless another process group has the terminal (the shell took it back). The
    // child, continued, sets it up again. True when it gave the terminal back.
    bool take_back_while_stopped();

private:
    volatile sig_atomic_t* taken_;
    bool shared_ = false;
    bool on_terminal_ = false;
    termios found_{};
    std::string sequence_;
};

} // namespace console
