/*
 * Turns a UTF-8 book source into a BookDescription by reading it line by line in BookReader. Each
 * line is a directive (a chapter, the title or a reader setting) or text that joins the last
 * chapter, and the title and settings are taken only before the first chapter. Faults are recorded
 * against their source line and reading goes on until the fault list is full. After the last line
 * the whole book is checked, and any recorded fault makes read throw instead of returning the
 * description.
 */
#include "tools/book_source.h"

#include "tools/document_text.h"

namespace tools {
namespace {

// title_value bounds the bytes, but the cells shown are counted separately under the marked-text
// rules, so a title within the byte limit can still be refused as too wide for the top row.
std::string parse_book_title(const Directive& d) {
    const std::string title = title_value(d, formats::Markup::marked_text, formats::max_book_title_bytes);
    const unsigned cells = formats::count_cells(title, formats::Markup::marked_text);
    if (cells > formats::max_book_title_cells)
        throw TextError("the title takes " + std::to_string(cells) + " cells; at most " +
                        std::to_string(formats::max_book_title_cells) +
                        " can be centred on the top row inside the frame");
    return title;
}

std::string parse_chapter_title(std::string_view arg) {
    if (arg.empty()) throw TextError("the chapter has no title");
    const std::string title = utf8_to_cp437(arg, false);
    // The +1 leaves room for the blank the index row puts before the title, so with a limit of N
    // bytes a title of N-1 characters passes and the message names N-1 as the most.
    if (title.size() + 1 > formats::max_chapter_title_bytes)
        throw TextError("the chapter title has " + std::to_string(title.size()) +
                        " characters; an index row holds " +
                        std::to_string(formats::max_chapter_title_bytes - 1));
    return title;
}

constexpr auto reader_settings = reader_setting_directives<formats::BookOptions>();
// The settings every reader shares are searched before the book-only ones, so a name found in both
// resolves to the shared one; null when neither table knows it.
const SettingDirective<formats::BookOptions>* find_book_setting(std::string_view name) {
    if (auto setting = find_setting<formats::BookOptions>(reader_settings, name)) return setting;
    return find_setting<formats::BookOptions>(book_only_setting_directives, name);
}

// The source read line by line; every fault is noted and reading goes on, so that the faults
// that follow from an earlier one stay few (a chapter whose title is refused still opens).
class BookReader {
public:
    BookDescription read(std::string_view source) {
        for (const SourceLine& line : source_lines(source)) {
            // Once the list is full, further lines are not read, since their faults could not be
            // kept.
            if (faults_.full()) break;
            faults_.check(line.number, [&] { take(line); });
        }
        // The whole-book checks run only while there is room left for their faults.
        if (!faults_.full()) check_whole();
        faults_.throw_if_any();
        return std::move(book_);
    }

private:
    void take(const SourceLine& line) {
        // A directive is taken wherever it stands; only settings and @title are then held to the
        // place before the first chapter.
        if (const auto directive = directive_of(line.text)) return take_directive(*directive, line.number);
        if (book_.chapters.empty()) {
            // Blank lines before the first chapter are ignored, and of the text lines there only
            // the first is a fault.
            if (trim(line.text).empty() || text_before_chapter_) return;
            text_before_chapter_ = true; // said once: the lines after it are the same mistake
            throw TextError("text before the first @chapter");
        }
        BookChapter& chapter = book_.chapters.back();
        chapter.source_lines.push_back(line.number);
        // Added before encoding so that a refused line still leaves an entry: lines and
        // source_lines stay the same length, which lookups by line index rely on, and the chapter
        // does not also count as empty.
        chapter.lines.emplace_back(); // stands for the line also when it is refused
        chapter.lines.back() = encode_document_line(literal_text(line.text));
    }

    void take_directive(const Directive& d, int number) {
        // The chapter is opened before its title is parsed, so a refused title still gives the
        // following lines a chapter.
        if (d.name == "chapter") {
            book_.chapters.emplace_back();
            book_.chapters.back().source_line = number;
            book_.chapters.back().title = parse_chapter_title(d.value);
            return;
        }
        const SettingDirective<formats::BookOptions>* setting = find_book_setting(d.name);
        // @title is no setting directive, so it is let through by name; anything else unknown is
        // refused.
        if (d.name != "title" && !setting)
            throw TextError("unknown directive @" + d.name + " (write @@ for a line that begins with '@')");
        if (!book_.chapters.empty()) throw TextError("@" + d.name + " must stand before the first @chapter");
        // Recorded so that check_whole can see whether @title was given.
        given_.note(d, number);
        if (setting) setting->apply(book_.options, d);
        else book_.title = parse_book_title(d);
    }

    void check_whole() {
        if (!given_.given("title")) faults_.add(0, "the book has no @title");
        if (book_.chapters.empty()) faults_.add(0, "the book has no @chapter");
        for (const BookChapter& chapter : book_.chapters)
            if (chapter.lines.empty()) faults_.add(chapter.source_line, "the chapter has no lines");
    }

    BookDescription book_;
    SourceFaults faults_;
    GivenOnce given_;
    bool text_before_chapter_ = false;
};

} // namespace

BookDescription parse_book_source(std::string_view source) { return BookReader().read(source); }

} // namespace tools
