#include "tools/book_source.h"

#include <map>
#include <optional>

#include "tools/document_text.h"

namespace tools {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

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
        s = trim(s.substr(end));
    }
    return out;
}

bool parse_yes_no(std::string_view name, std::string_view arg) {
    if (arg == "yes") return true;
    if (arg == "no") return false;
    throw TextError("@" + std::string(name) + " takes yes or no, not '" + std::string(arg) + "'");
}

std::optional<unsigned> parse_number(std::string_view s, int base, unsigned max) {
    if (s.empty() || s.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (char c : s) {
        int digit = c >= '0' && c <= '9' ? c - '0'
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 99;
        if (digit >= base) return std::nullopt;
        value = value * base + unsigned(digit);
    }
    if (value > max) return std::nullopt;
    return value;
}

std::array<uint8_t, 10> parse_colour_table(std::string_view name, std::string_view arg) {
    const auto bytes = words(arg);
    std::array<uint8_t, 10> table{};
    bool ok = bytes.size() == table.size();
    for (size_t i = 0; ok && i < table.size(); ++i) {
        const auto value = bytes[i].size() <= 2 ? parse_number(bytes[i], 16, 0xFF) : std::nullopt;
        if (value) table[i] = uint8_t(*value);
        else ok = false;
    }
    if (!ok)
        throw TextError("@" + std::string(name) + " takes ten hexadecimal bytes, for example "
                        "16 17 16 17 30 4F 1E 1F 70 74");
    return table;
}

std::string parse_book_title(std::string_view arg) {
    if (arg.empty()) throw TextError("the book's title is empty");
    const std::string title = utf8_to_cp437(arg, false);
    if (unfinished_code(title, Markup::marked_text) == '#')
        throw TextError("a '#' ends the title; write ## for a '#' character");
    if (title.size() > max_book_title_bytes)
        throw TextError("the title has " + std::to_string(title.size()) + " bytes; its field holds " +
                        std::to_string(max_book_title_bytes));
    const unsigned cells = count_cells(title, Markup::marked_text);
    if (cells > max_book_title_cells)
        throw TextError("the title takes " + std::to_string(cells) + " cells; at most " +
                        std::to_string(max_book_title_cells) +
                        " can be centred on the top row inside the frame");
    return title;
}

std::string parse_chapter_title(std::string_view arg) {
    if (arg.empty()) throw TextError("the chapter has no title");
    const std::string title = utf8_to_cp437(arg, false);
    if (title.size() + 1 > max_chapter_title_bytes)
        throw TextError("the chapter title has " + std::to_string(title.size()) +
                        " characters; an index row holds " +
                        std::to_string(max_chapter_title_bytes - 1));
    return title;
}

// The settings a publisher may give before the first chapter.
struct Setting {
    std::string_view name;
    void (*apply)(BookOptions&, std::string_view arg);
};
constexpr Setting settings[] = {
    {"colours", [](BookOptions& o, std::string_view a) { o.colours = parse_colour_table("colours", a); }},
    {"mono_colours",
     [](BookOptions& o, std::string_view a) { o.mono_colours = parse_colour_table("mono_colours", a); }},
    {"screen_shift",
     [](BookOptions& o, std::string_view a) {
         if (a != "0" && a != "8") throw TextError("@screen_shift takes 0 or 8");
         o.screen_shift = a == "8" ? 8 : 0;
     }},
    {"ask_before_quit",
     [](BookOptions& o, std::string_view a) { o.ask_before_quit = parse_yes_no("ask_before_quit", a); }},
    {"print_enabled",
     [](BookOptions& o, std::string_view a) { o.print_enabled = parse_yes_no("print_enabled", a); }},
    {"hide_line_number",
     [](BookOptions& o, std::string_view a) { o.hide_line_number = parse_yes_no("hide_line_number", a); }},
    {"hide_chapter_numbers",
     [](BookOptions& o, std::string_view a) {
         o.hide_chapter_numbers = parse_yes_no("hide_chapter_numbers", a);
     }},
    {"open_on_index",
     [](BookOptions& o, std::string_view a) { o.open_on_index = parse_yes_no("open_on_index", a); }},
    {"page_lines",
     [](BookOptions& o, std::string_view a) {
         const auto value = parse_number(a, 10, 0xFFFF);
         if (!value || *value == 0) throw TextError("@page_lines takes a number from 1 to 65535");
         o.page_lines = uint16_t(*value);
     }},
};

const Setting* find_setting(std::string_view name) {
    for (const Setting& setting : settings)
        if (setting.name == name) return &setting;
    return nullptr;
}

} // namespace

BookDescription parse_book_source(std::string_view source) {
    if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3); // a byte order mark
    BookDescription book;
    std::map<std::string, int> given; // directive -> the line that gave it
    int number = 0;
    while (!source.empty()) {
        ++number;
        const size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        try {
            if (line.starts_with('@') && !line.starts_with("@@")) {
                size_t name_end = 1;
                while (name_end < line.size() && !is_blank(line[name_end])) ++name_end;
                const std::string name(line.substr(1, name_end - 1));
                const std::string_view arg = trim(line.substr(name_end));
                if (name == "chapter") {
                    BookChapter chapter;
                    chapter.title = parse_chapter_title(arg);
                    chapter.source_line = number;
                    book.chapters.push_back(std::move(chapter));
                    continue;
                }
                const Setting* setting = find_setting(name);
                if (name != "title" && !setting)
                    throw TextError("unknown directive @" + name +
                                    " (write @@ for a line that begins with '@')");
                if (!book.chapters.empty())
                    throw TextError("@" + name + " must stand before the first @chapter");
                if (const auto first = given.find(name); first != given.end())
                    throw TextError("@" + name + " is given twice (first on line " +
                                    std::to_string(first->second) + ")");
                if (setting) {
                    setting->apply(book.options, arg);
                } else {
                    book.title = parse_book_title(arg);
                }
                given[name] = number;
            } else if (book.chapters.empty()) {
                if (!trim(line).empty())
                    throw TextError("text before the first @chapter");
            } else {
                if (line.starts_with("@@")) line.remove_prefix(1);
                BookChapter& chapter = book.chapters.back();
                chapter.lines.push_back(encode_document_line(line));
                chapter.source_lines.push_back(number);
            }
        } catch (const TextError& e) {
            throw SourceError(number, e.what());
        }
    }
    if (!given.count("title")) throw SourceError(0, "the book has no @title");
    if (book.chapters.empty()) throw SourceError(0, "the book has no @chapter");
    for (const BookChapter& chapter : book.chapters)
        if (chapter.lines.empty())
            throw SourceError(chapter.source_line, "the chapter has no lines");
    return book;
}

} // namespace tools
