/*
 * Splits a builder's UTF-8 source into numbered lines, picks out "@name value" directive lines,
 * and turns their values into booleans, numbers, byte tables and a CP437 title. Each value reader
 * throws TextError with a message that names the directive. SourceFaults keeps up to
 * max_source_faults of these faults, and throw_if_any raises one SourceError holding all of them.
 * GivenOnce remembers the first line of each directive, so that a repeat can be reported with that
 * line.
 */
#include "tools/source_reading.h"

#include <algorithm>

namespace tools {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string name_of(const Directive& d) { return "@" + d.name; }

// A number of at most five digits in `base`, or nothing.
std::optional<unsigned> parse_number(std::string_view s, unsigned base) {
    // The five-digit cap keeps the value within unsigned: at most 99999 in base 10, or FFFFF in
    // base 16.
    if (s.empty() || s.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (char c : s) {
        // Any other character, signs included, maps to 99, which is at least every base used here,
        // so the check below refuses it.
        const unsigned digit = c >= '0' && c <= '9'   ? unsigned(c - '0')
                               : c >= 'A' && c <= 'F' ? unsigned(c - 'A' + 10)
                               : c >= 'a' && c <= 'f' ? unsigned(c - 'a' + 10)
                                                      : 99;
        if (digit >= base) return std::nullopt;
        value = value * base + digit;
    }
    return value;
}

} // namespace

SourceError::SourceError(int line, const std::string& reason)
    : SourceError(std::vector<SourceFault>{{line, reason}}) {}

SourceError::SourceError(std::vector<SourceFault> faults_found, bool more_faults)
    : std::runtime_error(faults_found.empty() ? std::string() : faults_found.front().reason),
      line(faults_found.empty() ? 0 : faults_found.front().line),
      faults(std::move(faults_found)),
      more(more_faults) {}

void SourceFaults::add(int line, std::string reason) {
    // Once the list is full, further faults are dropped; throw_if_any then reports `more`.
    if (!full()) faults_.push_back({line, std::move(reason)});
}

void SourceFaults::throw_if_any() const {
    if (faults_.empty()) return;
    // In the order of the source's lines; faults of the source as a whole last.
    std::vector<SourceFault> sorted = faults_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const SourceFault& a, const SourceFault& b) {
        return (a.line == 0 ? INT32_MAX : a.line) < (b.line == 0 ? INT32_MAX : b.line);
    });
    throw SourceError(std::move(sorted), full());
}

std::vector<SourceLine> source_lines(std::string_view source) {
    if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);
    std::vector<SourceLine> lines;
    int number = 0;
    while (!source.empty()) {
        // A final line end adds no empty line, because the loop stops once nothing remains:
        // "a\n\n" gives {1,"a"} and {2,""}, and an empty source gives no lines.
        const size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back({++number, line});
    }
    return lines;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    s = trim(s);
    while (!s.empty()) {
        size_t end = 0;
        while (end < s.size() && !is_blank(s[end])) ++end;
        out.push_back(s.substr(0, end));
        // Trimming after each word makes a run of blanks or TABs one separator.
        s = trim(s.substr(end));
    }
    return out;
}

std::optional<Directive> directive_of(std::string_view line) {
    // A lone "@" still yields a directive, with an empty name.
    if (!line.starts_with('@') || line.starts_with("@@")) return std::nullopt;
    size_t name_end = 1;
    while (name_end < line.size() && !is_blank(line[name_end])) ++name_end;
    // For example, "@page_lines  60 " gives the name "page_lines" and the value "60".
    return Directive{std::string(line.substr(1, name_end - 1)), trim(line.substr(name_end))};
}

std::string_view literal_text(std::string_view line) {
    // Only one '@' goes: "@@x" becomes "@x".
    if (line.starts_with("@@")) line.remove_prefix(1);
    return line;
}

bool yes_no_value(const Directive& d) {
    // The match is exact and case-sensitive.
    if (d.value == "yes") return true;
    if (d.value == "no") return false;
    throw TextError(name_of(d) + " takes yes or no, not '" + std::string(d.value) + "'");
}

unsigned number_value(const Directive& d, unsigned min, unsigned max) {
    const auto value = parse_number(d.value, 10);
    if (!value || *value < min || *value > max)
        throw TextError(name_of(d) + " takes a number from " + std::to_string(min) + " to " +
                        std::to_string(max) + ", not '" + std::string(d.value) + "'");
    return *value;
}

std::vector<uint8_t> hex_bytes_value(const Directive& d, size_t count) {
    const auto items = words(d.value);
    std::vector<uint8_t> bytes;
    for (std::string_view item : items) {
        // An item of more than two characters, or a bad digit, stops the loop. The count check
        // below then catches it together with too few or too many items. For example, "16 17 4f"
        // with a count of 3 gives 16h 17h 4Fh.
        const auto value = item.size() <= 2 ? parse_number(item, 16) : std::nullopt;
        if (!value) break;
        bytes.push_back(uint8_t(*value));
    }
    if (items.size() != count || bytes.size() != count)
        throw TextError(name_of(d) + " takes " + std::to_string(count) +
                        " hexadecimal bytes (00-FF) separated by blanks");
    return bytes;
}

void colour_table(std::array<uint8_t, 10>& table, const Directive& d) {
    try {
        const std::vector<uint8_t> bytes = hex_bytes_value(d, table.size());
        // The table is written only after all ten bytes have parsed, so a refused value leaves it
        // unchanged.
        std::copy(bytes.begin(), bytes.end(), table.begin());
    } catch (const TextError&) {
        throw TextError(name_of(d) + " takes ten hexadecimal attribute bytes, for example "
                                     "16 17 16 17 30 4F 1E 1F 70 74");
    }
}

std::string title_value(const Directive& d, formats::Markup markup, size_t max_bytes) {
    if (d.value.empty()) throw TextError("the title is empty");
    // The checks run on the converted text, so max_bytes counts CP437 bytes, codes included.
    const std::string title = utf8_to_cp437(d.value, false);
    if (formats::unfinished_code(title, markup) == '#')
        throw TextError("a '#' ends the title; write ## for a '#' character");
    if (title.size() > max_bytes)
        throw TextError("the title has " + std::to_string(title.size()) + " bytes; its field holds " +
                        std::to_string(max_bytes));
    return title;
}

void GivenOnce::note(const Directive& d, int line) {
    // emplace keeps the first line when the name is already present; `first` then points at it for
    // the message.
    const auto [first, added] = lines_.emplace(d.name, line);
    if (!added)
        throw TextError(name_of(d) + " is given twice (first on line " + std::to_string(first->second) + ")");
}

} // namespace tools
