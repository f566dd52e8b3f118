// Reading a builder's source: its lines with their numbers, directive lines ("@name value")
// and their values, and the faults of a source, collected line by line so that the builder
// reports them all (up to max_source_faults) before it refuses the source.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/reader_image.h"
#include "formats/text_cells.h"
#include "tools/document_text.h"

namespace tools {

// One fault of a source: the line it stands on (0: the source as a whole) and why.
struct SourceFault {
    int line;
    std::string reason;
    bool operator==(const SourceFault&) const = default;
};

// A source the builder refuses, with every fault found (at least one, in the order found).
// what() and `line` are those of the first.
class SourceError : public std::runtime_error {
public:
    SourceError(int line, const std::string& reason);
    explicit SourceError(std::vector<SourceFault> faults, bool more = false);
    int line;
    std::vector<SourceFault> faults;
    bool more; // reading stopped at max_source_faults: the source may hold further faults
};

// A reader stops after this many faults: the later ones often follow from the earlier.
constexpr size_t max_source_faults = 20;

// The faults of one source as its reader finds them.
class SourceFaults {
public:
    void add(int line, std::string reason);
    // Runs `read`; a TextError it throws becomes a fault of `line`. True when nothing was thrown.
    template <class Read> bool check(int line, Read&& read) {
        try {
            read();
            return true;
        } catch (const TextError& e) {
            add(line, e.what());
            return false;
        }
    }
    bool full() const { return faults_.size() >= max_source_faults; }
    bool empty() const { return faults_.empty(); }
    // Throws SourceError with every fault added, if there is one.
    void throw_if_any() const;

private:
    std::vector<SourceFault> faults_;
};

// A line of a source with its number, counted from 1; without its line end (LF or CR LF).
struct SourceLine {
    int number;
    std::string_view text;
};
// The lines of a UTF-8 source; a byte order mark at its start is dropped.
std::vector<SourceLine> source_lines(std::string_view source);

std::string_view trim(std::string_view text);               // without blanks and TABs at the ends
std::vector<std::string_view> words(std::string_view text);  // split at blanks and TABs

// A directive line: '@', the directive's name, then its value after blanks.
struct Directive {
    std::string name;
    std::string_view value; // trimmed
};
// The directive of a line that begins with '@'; nothing for other lines and for "@@", which
// begins a line whose text starts with a literal '@'.
std::optional<Directive> directive_of(std::string_view line);
// A line's text: "@@..." stands for "@...".
std::string_view literal_text(std::string_view line);

// Directive values; each throws TextError naming the directive and what it takes.
bool yes_no_value(const Directive& d);
unsigned number_value(const Directive& d, unsigned min, unsigned max); // decimal
// Exactly `count` hexadecimal bytes separated by blanks ("16 17 4f").
std::vector<uint8_t> hex_bytes_value(const Directive& d, size_t count);
// A colour table: ten attribute bytes.
void colour_table(std::array<uint8_t, 10>& table, const Directive& d);
// A title: CP437 text with the markup of `markup`, not empty, not ended by a lone '#', at most
// `max_bytes` bytes (codes included). How many cells it may take is the builder's to say.
std::string title_value(const Directive& d, formats::Markup markup, size_t max_bytes);

// Notes the directives that may be given once each; throws TextError on the second.
class GivenOnce {
public:
    void note(const Directive& d, int line);
    bool given(const std::string& name) const { return lines_.count(name) != 0; }

private:
    std::map<std::string, int> lines_; // directive -> the line that gave it
};

// A settings directive of a source: its name and how its value sets the builder's options.
template <class Options> struct SettingDirective {
    std::string_view name;
    void (*apply)(Options& options, const Directive& d); // throws TextError
};

// The settings directive of that name among `table`, or nothing.
template <class Options, class Table>
const SettingDirective<Options>* find_setting(const Table& table, std::string_view name) {
    for (const SettingDirective<Options>& setting : table)
        if (setting.name == name) return &setting;
    return nullptr;
}

// The directives of the settings that the book and the roll share (formats/reader_image.h),
// for a builder whose Options derive from ReaderOptions:
//   @colours B0 ... B9       @mono_colours B0 ... B9    @screen_shift 0|8
//   @ask_before_quit yes|no  @print_enabled yes|no      @hide_line_number yes|no
//   @page_lines N (min_page_lines-65535: a book prints at least one line per page, a roll
//                  takes 0 as well, a form feed after every line)
template <class Options, unsigned min_page_lines = 1>
constexpr std::array<SettingDirective<Options>, 7> reader_setting_directives() {
    using D = const Directive&;
    return {{
        {"colours", [](Options& o, D d) { colour_table(o.colours, d); }},
        {"mono_colours", [](Options& o, D d) { colour_table(o.mono_colours, d); }},
        {"screen_shift",
         [](Options& o, D d) {
             if (d.value != "0" && d.value != "8") throw TextError("@screen_shift takes 0 or 8");
             o.screen_shift = d.value == "8" ? 8 : 0;
         }},
        {"ask_before_quit", [](Options& o, D d) { o.ask_before_quit = yes_no_value(d); }},
        {"print_enabled", [](Options& o, D d) { o.print_enabled = yes_no_value(d); }},
        {"hide_line_number", [](Options& o, D d) { o.hide_line_number = yes_no_value(d); }},
        {"page_lines", [](Options& o, D d) { o.page_lines = uint16_t(number_value(d, min_page_lines, 0xFFFF)); }},
    }};
}

} // namespace tools
