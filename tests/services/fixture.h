// A simulated PC loaded with a small book file (settings block, fixed-text block, a one-line
// document) on which the tests call the reader services directly, as the book reader does.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "book/book_layout.h"
#include "machine/machine.h"
#include "pc/host/native_run.h"
#include "services/settings_field.h"

namespace services_test {

using L = book::Layout;

// A colour table whose entries all differ, so that every attribute names its entry.
inline constexpr uint8_t test_colours[10] = {0x16, 0x17, 0x26, 0x27, 0x30, 0x4F, 0x1E, 0x1F, 0x70, 0x74};
inline constexpr uint8_t untouched_char = 0xFA; // what the text page holds before a test draws
inline constexpr uint8_t untouched_attr = 0x02;
inline constexpr uint16_t text_area = 0x0500;   // where the tests put their strings

// The byte offset of a cell in the text page.
constexpr uint16_t cell(int row, int column) { return uint16_t(2 * (row * 80 + column)); }

class ServicesTest : public ::testing::Test {
protected:
    ServicesTest();

    machine::Machine m;
    pc::host::ScopedMachine scoped{m}; // routines called from the test run on m

    // Settings fields of width 1 or 2, and near memory.
    void set(const SettingsField& field, uint16_t value);
    uint16_t get(const SettingsField& field) const;
    // Writes bytes (as they are, no NUL added) at a near offset; gives back the offset.
    uint16_t put(std::string_view bytes, uint16_t at = text_area);

    // The text page at the segment in screen_segment, by byte offset of a cell.
    uint8_t char_at(uint16_t at) const;
    uint8_t attr_at(uint16_t at) const;
    // count characters from a cell on (running on into the next rows).
    std::string chars(uint16_t at, int count) const;
};

} // namespace services_test
