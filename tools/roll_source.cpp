#include "tools/roll_source.h"

#include "formats/reader_check.h"
#include "tools/book_source.h"
#include "tools/document_text.h"

namespace tools {
namespace {

// A roll takes @page_lines 0 as well: a form feed after every printed line.
constexpr auto roll_settings = reader_setting_directives<formats::ReaderOptions, 0>();

// Row 0 from column 2 up to the frame's corner on column 79.
constexpr unsigned top_border_cells = 77;

// The cells of the widest line counter the view shows ("Line N" and a blank on each side), or 0
// when it shows none: the document fits the window, or the counter is hidden.
unsigned widest_counter_cells(const RollDescription& roll) {
    const size_t line_count = roll.lines.size() + 1; // the closing line counted
    if (roll.options.hide_line_number || line_count <= formats::roll_text_rows) return 0;
    return 7 + formats::decimal_digits(uint32_t(line_count - formats::roll_text_rows + 1));
}

// What is wrong with a directive that is no setting of a roll.
std::string not_a_roll_directive(const Directive& d) {
    if (d.name == "chapter") return "@chapter belongs in a book's source; a roll is one document without chapters";
    if (find_setting<formats::BookOptions>(book_only_setting_directives, d.name))
        return "@" + d.name + " is a setting of a book; a roll has none";
    return "unknown directive @" + d.name + " (write @@ for a line that begins with '@')";
}

// The source read line by line; every fault is noted and reading goes on, so that the faults
// that follow from an earlier one stay few (a refused line still counts as a line).
class RollReader {
public:
    RollDescription read(std::string_view source) {
        const std::vector<SourceLine> lines = source_lines(source);
        const size_t settings_end = end_of_settings(lines);
        if (settings_end < lines.size()) first_line_ = lines[settings_end].number;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (faults_.full()) break;
            faults_.check(lines[i].number, [&] { i < settings_end ? take_setting(lines[i]) : take_line(lines[i]); });
        }
        if (!faults_.full()) check_whole();
        faults_.throw_if_any();
        return std::move(roll_);
    }

private:
    // The settings are the directive lines in front of the first line of text, with the blank
    // lines among them; the blank lines behind the last of them belong to the document.
    static size_t end_of_settings(const std::vector<SourceLine>& lines) {
        size_t end = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (directive_of(lines[i].text)) end = i + 1;
            else if (!trim(lines[i].text).empty()) break;
        }
        return end;
    }

    void take_setting(const SourceLine& line) {
        const auto d = directive_of(line.text);
        if (!d) return; // a blank line among the settings
        const SettingDirective<formats::ReaderOptions>* setting =
            find_setting<formats::ReaderOptions>(roll_settings, d->name);
        if (d->name != "title" && !setting) throw TextError(not_a_roll_directive(*d));
        given_.note(*d, line.number);
        if (setting) return setting->apply(roll_.options, *d);
        title_line_ = line.number;
        roll_.title = title_value(*d, formats::Markup::document_line, formats::max_roll_title_bytes);
    }

    void take_line(const SourceLine& line) {
        if (const auto d = directive_of(line.text)) {
            if (d->name == "title" || find_setting<formats::ReaderOptions>(roll_settings, d->name))
                throw TextError("@" + d->name + " must stand before the document, which begins on line " +
                                std::to_string(first_line_) + " (write @@ for a line that begins with '@')");
            throw TextError(not_a_roll_directive(*d));
        }
        roll_.source_lines.push_back(line.number);
        roll_.lines.emplace_back(); // stands for the line also when it is refused
        roll_.lines.back() = encode_document_line(literal_text(line.text));
    }

    void check_whole() {
        if (!given_.given("title")) faults_.add(0, "the roll has no @title");
        if (roll_.lines.empty()) faults_.add(0, "the roll has no document: its lines follow the settings");
        const unsigned cells = formats::count_cells(roll_.title, formats::Markup::document_line);
        if (cells <= max_roll_title_cells(roll_)) return;
        const unsigned counter = widest_counter_cells(roll_);
        faults_.add(title_line_,
                    "the title takes " + std::to_string(cells) + " cells; " +
                        (counter == 0 ? "at most " + std::to_string(top_border_cells) +
                                            " fit on the top border between column 2 and the frame's corner"
                                      : "the line counter takes up to " + std::to_string(counter) +
                                            " cells of the top border, and at most " +
                                            std::to_string(max_roll_title_cells(roll_)) +
                                            " fit beside it (@hide_line_number yes leaves " +
                                            std::to_string(top_border_cells) + ")"));
    }

    RollDescription roll_;
    SourceFaults faults_;
    GivenOnce given_;
    int first_line_ = 0; // the source line of the document's line 0
    int title_line_ = 0;
};

} // namespace

unsigned max_roll_title_cells(const RollDescription& roll) { return top_border_cells - widest_counter_cells(roll); }

RollDescription parse_roll_source(std::string_view source) { return RollReader().read(source); }

} // namespace tools
