// The players' usage text, made from the program's description and the options it takes,
// in lines of at most 79 columns (an 80-column terminal shows them without wrapping).
#include "players/player.h"

#include <algorithm>

#include "machine/key_script.h"

namespace players {
namespace {

constexpr size_t line_width = 79;

// Columns that a UTF-8 text takes: one per character.
size_t columns(std::string_view text) {
    size_t n = 0;
    // Only bytes that are not UTF-8 continuation bytes (10xxxxxx) are counted, so a character
    // written in two bytes adds one column.
    for (char c : text) n += (uint8_t(c) & 0xC0) != 0x80;
    return n;
}

// `text` in lines of at most line_width columns: the first starts at column `first` (the
// caller has written that far), the others after `indent` blanks. Words are never split.
std::string wrap(std::string_view text, size_t first, size_t indent) {
    std::string out;
    size_t column = first;
    bool line_empty = true;
    while (!text.empty()) {
        // find gives npos when no blank is left; the min then makes the rest of the text the last
        // word.
        const size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        // end + 1 also drops the blank after the word; the min stops it at the text's size for the
        // last word.
        text.remove_prefix(std::min(end + 1, text.size()));
        // Leading blanks and runs of blanks give empty words, which are skipped, so blanks in the
        // text collapse to one.
        if (word.empty()) continue;
        // A break happens only once the line already holds a word. So the first word always goes
        // on the caller's line, and a word wider than the line stands alone and runs past it.
        // Example: at column 70, a 9-column word needs 70 + 1 + 9 = 80 > 79 and moves to a new
        // line at `indent`.
        if (!line_empty && column + 1 + columns(word) > line_width) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
            line_empty = true;
        }
        if (!line_empty) {
            out += ' ';
            ++column;
        }
        out += word;
        column += columns(word);
        line_empty = false;
    }
    // The result always ends in a newline; empty text gives just "\n".
    return out + "\n";
}

// A table of two columns: each item from column 2, its description from column `at`, on the
// item's line when the item leaves room, else on the next.
struct Item {
    std::string name;
    std::string description;
};
std::string table(const std::vector<Item>& items, size_t at) {
    std::string out;
    for (const Item& item : items) {
        std::string line = "  " + item.name;
        const size_t used = columns(line);
        // The test leaves at least two blanks between item and description. With at = 24, "
        // --mono" uses 8 columns, so 16 blanks follow and the description starts at column 24.
        // Longer items such as the port option move the description to the next line, indented 24.
        // Passing `at` as both first column and indent lines up the wrapped lines under it.
        if (used + 1 < at) out += line + std::string(at - used, ' ') + wrap(item.description, at, at);
        else out += line + "\n" + std::string(at, ' ') + wrap(item.description, at, at);
    }
    return out;
}

// The key script's steps besides the keys, with the ranges of their numbers.
std::string script_steps(const Program& program) {
    // The text starts with ", and " because it is appended straight after the key list in the
    // --keys description.
    std::string steps = ", and ";
    if (program.takes_mouse_steps)
        steps += "Click (the left mouse button pressed, released at the next wait; no numbers), Mouse:X,Y (the "
                 "pointer moved to " + machine::mouse_point_range() + "), ";
    return steps + "Wait:N (N seconds pass with no key, N " + machine::wait_seconds_range() + ")";
}

} // namespace

std::string usage_text(const Program& program) {
    const std::string name(program.name);
    // `options` is a bit set of common:: flags; each option below is listed only when its bit is
    // set, in this order.
    const unsigned taken = program.options;
    std::string out = "Usage: " + name + " [OPTIONS] [FILE]" + (program.takes_arguments ? " [ARGUMENT...]" : "") + "\n";
    out += wrap(program.about, 0, 0);
    out += wrap(program.takes_arguments
                    ? "The options stand before FILE: everything after FILE is an ARGUMENT, also "
                      "what begins with '-'. \"--\" ends the options (before a FILE that begins with '-')."
                    : "The options stand before FILE. \"--\" ends them (before a FILE that begins "
                      "with '-').",
                0, 0);

    std::vector<Item> options;
    if (taken & common::mono) options.push_back({"--mono", "a monochrome screen (video mode 7)"});
    if (taken & common::page) options.push_back({"--page N", "colour text mode 3 with display page N (0-7) active"});
    if (taken & common::ports)
        options.push_back({"--lpt1 DEST, --lpt2 DEST, --com1 DEST, --com2 DEST",
                           "where the bytes that the program prints on a port go: FILE (appended to; not the "
                           "file being played), "
                           "|COMMAND (started without a shell, its words split at blanks; the bytes on "
                           "its standard input), :timeout or :ioerror (the port reports that status for "
                           "every byte). A port without DEST reports a time-out, as one with no printer "
                           "does. The bytes are in the PC's character set, code page 437"});
    if (taken & common::keys)
        options.push_back({"--keys \"KEY ...\"",
                           "run without a person: press these keys, then end the run; the clock is "
                           "virtual. KEY: Up Down Left Right PgUp PgDn Home End Insert Delete Enter Esc "
                           "Space Tab Backspace F1-F10 KP+ KP- Ctrl-Break, Ctrl-X or Alt-X for a letter X, "
                           "or one printable character of the PC's character set, code page 437 (\xC3\xA9 and \xC2\xA3 too)" +
                               script_steps(program)});
    if (taken & common::screen)
        options.push_back({"--screen", "when the run ends, print the 25 rows of the screen (UTF-8)"});
    if (taken & common::dump)
        options.push_back({"--dump FILE", "when the run ends, write the 4,000 bytes of the text page "
                                          "(character and attribute of each cell) to FILE (not the file being played)"});
    if (taken & common::engine)
        options.push_back({"--engine native|x86",
                           "native (the default): the program compiled for this computer runs on what "
                           "the file carries; x86: the file's own DOS code runs on an emulated processor"});
    for (const ExtraOption& e : program.extra_options)
        options.push_back({std::string(e.name) + (e.value_name.empty() ? "" : " " + std::string(e.value_name)),
                           std::string(e.help)});
    // Help is always offered, and always last.
    options.push_back({"-h, --help", "print this text and exit"});
    // Descriptions start at column 24.
    out += "\nOptions:\n" + table(options, 24);

    out += "\n" + wrap(std::string("At the terminal every key goes to the program, Ctrl-C and Ctrl-Z "
                                   "too. The terminal needs at least 80 x 25 characters; while it is "
                                   "smaller the player waits, and Esc, q or Ctrl-C end it. ") +
                           (program.keep_last_screen
                                ? "The program's last screen stays when it ends, as DOS leaves it."
                                : "When the program ends, the terminal shows again what it showed "
                                  "before (where it has an alternate screen).") +
                           ((taken & common::keys) ? " Standard input and output must be the "
                                                     "terminal; elsewhere give the keys with --keys."
                                                   : ""),
                       0, 0);

    // program.kind is dereferenced without a check, so it must hold a value.
    const std::string wrong_file = "FILE is not " + a_kind(*program.kind) + " that " + name + " can run";
    std::vector<Item> statuses;
    // Only these fixed statuses are listed; the program's own exit_code text is shown for every
    // other end.
    statuses.push_back({"64", "a bad command line"});
    statuses.push_back({"65", wrong_file});
    statuses.push_back({"66", "FILE cannot be read"});
    statuses.push_back({"69", "no terminal to show the program in: standard input or output is not a "
                              "terminal, or TERM names one that cannot place its cursor"});
    statuses.push_back({"70", "the run ended in a fault of the simulated PC or, on the x86 engine, of "
                              "the file's code (an invalid instruction, a processor exception, a loop "
                              "that gets nowhere, code that keeps rewriting itself) or of the emulator "
                              "running it"});
    // Each present part ends in ", ", and the last two characters are cut before " or". With ports
    // and dump both taken, this reads "a port's destination, the dump file or standard output
    // could not be written".
    std::string unwritten = (taken & common::ports) ? "a port's destination, " : "";
    if (taken & common::dump) unwritten += "the dump file, ";
    statuses.push_back({"74", unwritten.empty() ? "standard output could not be written"
                                                : unwritten.substr(0, unwritten.size() - 2) +
                                                      " or standard output could not be written"});
    statuses.push_back({"75", "Esc, q or Ctrl-C ended the player while the terminal was too small"});
    statuses.push_back({"124", (taken & common::keys) ? "the key script ran out before the program ended, or "
                                                        "the terminal closed while SIGHUP was ignored"
                                                      : "the terminal closed while SIGHUP was ignored"});
    // The status table puts descriptions at column 8. "  124" uses 5 columns, and 5 + 1 < 8, so
    // even the widest status keeps its description on its own line.
    return out + "\n" + wrap("Exit status: " + std::string(program.exit_code) + "; else:", 0, 0) + table(statuses, 8);
}

} // namespace players
