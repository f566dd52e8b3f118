// The terminal itself, through ncurses: the alternate screen, cells with colours, the cursor,
// the bell, keys, the mouse and size changes. Whatever ends the process (the end of a run, a
// signal, a failed assertion) gives the terminal back as it was found; what the process writes
// to standard error meanwhile is held back and shown afterwards.
#pragma once
#include <cstdio>
#include <cwchar>
#include <termios.h>
#include <stdexcept>
#include <string_view>

#include "console/cell_style.h"
#include "console/key_map.h"

struct _win_st; // ncurses' WINDOW

namespace console {

class TerminalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TermEvent {
    enum class Kind { none, key, mouse, resize };
    Kind kind = Kind::none;
    TermKey key;              // Kind::key
    int row = 0, column = 0;  // Kind::mouse: the cell under the pointer
    bool left_button = false; // Kind::mouse: the left button is down
};

class Terminal {
public:
    // Takes over the terminal on standard input and output. Throws TerminalError when they
    // are not a terminal, when the terminal's type is unknown or cannot place the cursor, or
    // when another Terminal is open.
    explicit Terminal(bool mouse);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Gives the terminal back; `after` is written to the ordinary screen once it is back,
    // from row `go_on_at_row` when one is given (the bottom row and below: a new line below the
    // bottom row). Later calls do nothing.
    void leave(std::string_view after = {}, int go_on_at_row = -1);
    // A terminal without one draws on its ordinary screen, where the last frame then stays.
    bool has_alternate_screen() const;

    int rows() const;
    int columns() const;
    void erase();
    void put(int row, int column, char32_t glyph, const CellStyle& style);
    void text(int row, int column, std::string_view utf8); // in the terminal's own colours
    void cursor(bool visible, int row = 0, int column = 0);
    void flush();
    void bell();

    // The next event, waiting up to `timeout_ms` (negative: without limit); none at once once
    // the terminal's input is gone.
    TermEvent read(int timeout_ms);
    // The terminal hung up: no key will come any more.
    bool input_gone() const;
    // Drops every event that has come and waits to be read.
    void discard_input();

private:
    struct Raw {
        int status;
        wint_t ch;
    };
    Raw next_raw(int timeout_ms);
    TermEvent event_of(Raw raw);
    bool take_resize();
    void stay_in_the_foreground();
    void set_up_again_if_continued();
    void release();
    bool gather_frame();
    void send_frame(bool send);

    bool open_ = false;
    bool signals_taken_ = false;
    FILE* output_ = nullptr;       // ncurses' own handle on the terminal
    int frame_fd_ = -1;            // where a frame is gathered before it goes out
    _win_st* input_ = nullptr;      // keys are read through it
    bool input_gone_ = false;      // the terminal hung up
    termios program_settings_{};   // the terminal as the program has it
    bool resumed_ = false;         // continued after a stop: the next frame sets the terminal up
    bool woken_ = false;           // a wake-up was taken from the pipe while in the background
    bool cursor_visible_ = false;
    int cursor_row_ = 0, cursor_column_ = 0;
    bool mouse_ = false;
    bool left_down_ = false;
    bool has_pending_ = false;
    Raw pending_{};
    int colour_count_ = 0; // foreground colours that pairs are made for: 16, 8, or 0 (none)
    int keypad_plus_code_ = 0, keypad_minus_code_ = 0;
};

} // namespace console
