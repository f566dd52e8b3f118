// Scenarios of the book reader: a small book built from a source in the test, run on both
// engines with a key script (tests/shared/reader_scenario.h), and what the run left.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "book/reader.h"
#include "machine/key_script.h"
#include "machine/machine.h"
#include "tests/shared/reader_scenario.h"

namespace book_test {

using namespace reader_test;
using book::start_book;

// A colour table whose entries all differ, so that an attribute names its entry, and a
// monochrome table that differs from it everywhere.
inline constexpr uint8_t colours[10] = {0x16, 0x17, 0x26, 0x27, 0x30, 0x4F, 0x1E, 0x1F, 0x70, 0x74};
inline constexpr uint8_t mono[10] = {0x07, 0x0F, 0x70, 0x78, 0x01, 0x09, 0x71, 0x79, 0x02, 0x0A};
inline constexpr const char* settings_lines = "@colours 16 17 26 27 30 4F 1E 1F 70 74\n"
                                              "@mono_colours 07 0F 70 78 01 09 71 79 02 0A\n";

// The source of chapter n (from 1): "@chapter Topic n", then `lines` lines "c<n> line <k>".
std::string chapter_source(int n, int lines);
// A book titled "Test Book" with the test colours, `extra` settings lines and chapters of the
// given line counts (the last chapter gets the closing 0x1A line on top).
std::string book_source(const std::vector<int>& line_counts, const std::string& extra = "");
// The book file of a source; throws when the builder refuses it.
Bytes build_book(const std::string& source);

// What a run left, with what the book's screens show.
struct BookRun : ReaderRun {
    // The chapter the view shows, read from its position text ("Chapter N"), or 0 on the index.
    int shown_chapter() const;
    // On the index: the chapter number on list row 1, and the list row under the bar (0: none).
    int list_top() const;
    int bar_row() const;
};

using BookScenario = ReaderScenario<BookRun, start_book>;

} // namespace book_test
