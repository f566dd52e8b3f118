#include "console/console.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/cell_style.h"
#include "console/key_map.h"
#include "machine/cp437.h"

namespace console {
namespace {

constexpr int page_rows = 25, page_columns = 80;
// While the program is busy between key reads (printing, say), the page is drawn at most this
// often; it is drawn at once whenever the program waits for a key.
constexpr auto busy_draw_interval = std::chrono::milliseconds(50);
// How long an idle call waits for input before the program gets control back.
constexpr int idle_wait_ms = 20;
constexpr uint16_t cursor_off_bit = 0x2000; // bit 5 of the start line
constexpr int pointer_units_per_cell = 8;   // the driver's 640 x 200 grid in text mode

// `text` in lines of at most `width` characters, broken between words where it can be.
std::vector<std::string> wrap_words(const std::string& text, size_t width) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        at = end + 1;
        while (word.size() > width) { // a word longer than a line is cut
            if (!line.empty()) lines.push_back(std::move(line));
            line.clear();
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

} // namespace

Console::Console(machine::Machine& machine, const ConsoleOptions& options)
    : machine_(machine), options_(options), terminal_(options.mouse) {
    machine_.set_key_source(this);
    machine_.on_bell = [this] { terminal_.bell(); };
}

Console::~Console() { close(); }

void Console::close() {
    if (closed_) return;
    closed_ = true;
    machine_.set_key_source(nullptr);
    machine_.on_bell = nullptr;
    const int cursor_row = machine_.cursor_pos(machine_.active_page()) >> 8;
    const bool mono = machine_.video_mode() == 7;
    if (terminal_.has_alternate_screen()) {
        terminal_.leave(options_.keep_last_screen ? page_as_ansi(machine_.text_page(), mono, cursor_row)
                                                  : std::string());
    } else { // the last frame stays where it is drawn, and what follows comes below it
        if (options_.keep_last_screen && shown_valid_) draw_page(); // the page as the program left it
        const int rows = options_.keep_last_screen ? page_rows_kept(machine_.text_page(), mono, cursor_row)
                                                   : page_rows;
        terminal_.leave({}, shown_valid_ ? origin_row_ + rows : terminal_.rows());
    }
}

// Once the terminal's input is gone (it hung up, while SIGHUP is ignored) no key will come: the
// console says so, and the program's next wait for a key ends the run (keys ran out).
bool Console::supply(machine::Machine&, machine::KeyWait how) {
    if (closed_ || stopped_ || terminal_.input_gone()) return false;
    switch (how) {
    case machine::KeyWait::poll:
        while (true) {
            const TermEvent event = terminal_.read(0);
            if (event.kind == TermEvent::Kind::none) break;
            take(event);
        }
        if (!draw(false)) return false;
        break;
    case machine::KeyWait::idle:
        if (!draw(true)) return false;
        for (TermEvent event = terminal_.read(idle_wait_ms); event.kind != TermEvent::Kind::none;
             event = terminal_.read(0))
            take(event);
        break;
    case machine::KeyWait::blocking:
        if (!draw(true)) return false;
        while (!take(terminal_.read(-1)))
            if (terminal_.input_gone() || !draw(true)) return false;
        break;
    }
    return !terminal_.input_gone();
}

bool Console::take(const TermEvent& event) {
    switch (event.kind) {
    case TermEvent::Kind::key:
        if (auto key = bios_key(event.key)) return machine_.push_key(*key);
        return false;
    case TermEvent::Kind::mouse:
        if (options_.mouse) {
            const int x = (event.column - origin_column_) * pointer_units_per_cell;
            const int y = (event.row - origin_row_) * pointer_units_per_cell;
            machine_.set_mouse(uint16_t(std::clamp(x, 0, page_columns * pointer_units_per_cell - 1)),
                               uint16_t(std::clamp(y, 0, page_rows * pointer_units_per_cell - 1)),
                               event.left_button ? 1 : 0);
        }
        return false;
    case TermEvent::Kind::resize:
        shown_valid_ = false;
        return false;
    case TermEvent::Kind::none:
        break;
    }
    return false;
}

bool Console::draw(bool now) {
    const auto time = std::chrono::steady_clock::now();
    if (!now && shown_valid_ && time - last_draw_ < busy_draw_interval) return true;
    last_draw_ = time;
    if (!wait_for_room()) return false;
    draw_page();
    return true;
}

// A terminal too small for the page shows why, and the PC stands still until it is large
// enough: its clock stops and no key reaches the program, not even one that comes with the
// resize. Esc, q and Ctrl-C meanwhile stop the run (the person may have no way to enlarge the
// window). False when the run was stopped, or the terminal's input is gone.
bool Console::wait_for_room() {
    const auto fits = [this] { return terminal_.rows() >= page_rows && terminal_.columns() >= page_columns; };
    if (fits()) return true;
    machine_.clock().hold();
    while (!fits()) {
        const std::string message =
            "The terminal is " + std::to_string(terminal_.columns()) + " x " +
            std::to_string(terminal_.rows()) + " characters; this program needs " +
            std::to_string(page_columns) + " x " + std::to_string(page_rows) +
            ". Make the window larger to go on, or press Esc, q or Ctrl-C to quit.";
        terminal_.erase();
        terminal_.cursor(false);
        int row = 0;
        for (const std::string& line : wrap_words(message, size_t(std::max(terminal_.columns(), 1))))
            if (row < terminal_.rows()) terminal_.text(row++, 0, line);
        terminal_.flush();
        shown_valid_ = false;
        const TermEvent event = terminal_.read(-1);
        if (terminal_.input_gone()) return false;
        if (event.kind == TermEvent::Kind::key && event.key.named == NamedKey::none && !event.key.alt &&
            (event.key.ch == 0x1B || event.key.ch == 'q' || event.key.ch == 'Q' || event.key.ch == 0x03)) {
            stopped_ = true;
            machine_.stop();
            return false;
        }
        if (fits()) terminal_.discard_input(); // what came with the resize was typed at the small window
    }
    machine_.clock().resume();
    return true;
}

void Console::draw_page() {
    const int origin_row = (terminal_.rows() - page_rows) / 2;
    const int origin_column = (terminal_.columns() - page_columns) / 2;
    const bool mono = machine_.video_mode() == 7;
    if (origin_row != origin_row_ || origin_column != origin_column_ || mono != shown_mono_)
        shown_valid_ = false;
    origin_row_ = origin_row;
    origin_column_ = origin_column;
    shown_mono_ = mono;
    if (!shown_valid_) terminal_.erase();

    const std::array<uint8_t, 4000> page = machine_.text_page();
    for (int cell = 0; cell < page_rows * page_columns; ++cell) {
        const uint8_t ch = page[2 * cell], attribute = page[2 * cell + 1];
        if (shown_valid_ && shown_[2 * cell] == ch && shown_[2 * cell + 1] == attribute) continue;
        terminal_.put(origin_row + cell / page_columns, origin_column + cell % page_columns,
                      machine::cp437_glyph(ch), cell_style(attribute, mono));
    }
    shown_ = page;
    shown_valid_ = true;

    const uint16_t position = machine_.cursor_pos(machine_.active_page());
    const int row = position >> 8, column = position & 0xFF;
    const bool visible = (machine_.cursor_shape() & cursor_off_bit) == 0 && row < page_rows &&
                         column < page_columns;
    terminal_.cursor(visible, origin_row + row, origin_column + column);
    terminal_.flush();
}

} // namespace console
