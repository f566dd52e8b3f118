/*
 * Builds small test books and reads back what a run left on the screen. The two source helpers
 * assemble the text, and build_book passes it through the tools' parser and builder. BookRun's
 * readers then parse the page rows: row 0 for the chapter, row 2 for the top of the index list,
 * and the attributes in column 4 for the bar.
 */
#include "tests/book/scenario.h"

#include "tools/book_build.h"
#include "tools/book_source.h"

namespace book_test {

std::string chapter_source(int n, int lines) {
    std::string source = "@chapter Topic " + std::to_string(n) + "\n";
    for (int k = 1; k <= lines; ++k) source += "c" + std::to_string(n) + " line " + std::to_string(k) + "\n";
    return source;
}

std::string book_source(const std::vector<int>& line_counts, const std::string& extra) {
    std::string source = "@title Test Book\n" + std::string(settings_lines) + extra;
    for (size_t k = 0; k < line_counts.size(); ++k) source += chapter_source(int(k + 1), line_counts[k]);
    return source;
}

Bytes build_book(const std::string& source) {
    return tools::build_book_file(tools::parse_book_source(source));
}

int BookRun::shown_chapter() const {
    const std::string top = pc->row_bytes(0);
    const size_t at = top.rfind("Chapter ");
    if (at == std::string::npos) return 0;
    return std::atoi(top.c_str() + at + 8);
}

// Columns 3 to 7 of screen row 2 hold the number on list row 1. atoi skips leading blanks and
// gives 0 where no digits stand.
int BookRun::list_top() const { return std::atoi(pc->row_bytes(2).substr(3, 5).c_str()); }

int BookRun::bar_row() const {
    for (int row = 1; row <= 22; ++row)
        if (attr(row + 1, 4) == colours[4]) return row;
    return 0;
}

} // namespace book_test
