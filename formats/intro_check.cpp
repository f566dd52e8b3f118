/*
 * Checks an introduction file in stages and returns the first fault as text: the program header,
 * then the image's size and entry jump, the banner and message endings, the text window and screen
 * fields, the script's place and marker, the work area and its stack plan, and last each compiled
 * statement. ImageView reads the image at load addresses, so every field offset is used as stored.
 * intro_script_faults collects all faults of a script, while check_intro_script and
 * check_intro_file keep only the first.
 */
#include "formats/intro_check.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "diskintro/intro_state.h"
#include "formats/image_view.h"
#include "formats/intro_image.h"
#include "machine/program_file.h"

namespace formats {
namespace {

namespace field = diskintro::field;
constexpr uint32_t base = ImageView::base;
constexpr size_t longest_statement = diskintro::statement_buffer_size - 1; // and its NUL
constexpr std::string_view statement_letters = "=N5@A>WQ0:CO\\_n";

// Faults count statements from 0, but messages name them from 1: index 2 becomes "statement 3".
std::string statement_name(size_t k) { return "statement " + std::to_string(k + 1); }

// A byte as a message names it: "'Z' (5Ah)" when it is a printable ASCII character.
std::string byte_name(uint8_t b) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02Xh", unsigned(b));
    // The range starts at 21h, so a space is shown as "the byte 20h" rather than a quoted blank.
    if (b >= 0x21 && b <= 0x7E) return "'" + std::string(1, char(b)) + "' (" + hex + ")";
    return std::string("the byte ") + hex;
}

// The banner is one line ended by 1Ah; each message ends with its '$' inside its field.
std::string check_texts(const ImageView& image) {
    const auto banner = image.field_bytes(field::banner);
    // Searched only within the banner's own field, so a 1Ah past it does not count.
    if (std::find(banner.begin(), banner.end(), 0x1A) == banner.end()) return "the banner has no closing 1Ah";
    for (const SettingsField& f : {field::terminate_question, field::break_message, field::stack_message}) {
        const auto text = image.field_bytes(f);
        if (std::find(text.begin(), text.end(), '$') == text.end())
            return std::string(f.name) + " has no closing '$' inside its field";
    }
    return {};
}

// The text window lies on the 80 x 25 page, and a monochrome screen is the page at B000h.
std::string check_screen(const ImageView& image) {
    const unsigned left = image.get(field::window_left), top = image.get(field::window_top);
    const unsigned width = image.get(field::window_width), height = image.get(field::window_height);
    // The fields widen to unsigned, so the sums cannot wrap: left 10 with width 75 gives 85 > 80
    // and is refused.
    if (left + width > 80 || top + height > 25)
        return "the text window of " + std::to_string(width) + " x " + std::to_string(height) + " cells at column " +
               std::to_string(left) + ", row " + std::to_string(top) + " reaches past the 80 x 25 page";
    // Two bytes per cell, row by row: column 10, row 2 needs 2 * (2 * 80 + 10) = 340.
    if (image.get(field::window_offset) != 2 * (top * 80 + left))
        return "window_offset " + std::to_string(image.get(field::window_offset)) +
               " is not the window's top-left cell (" + std::to_string(2 * (top * 80 + left)) + ")";
    if (image.get(field::screen_segment) != diskintro::mono_segment || image.get(field::screen_page) != 0)
        return "the monochrome screen is not the page at B000h (screen_segment and screen_page)";
    return {};
}

} // namespace

std::vector<ScriptFault> intro_script_faults(std::span<const uint8_t> script) {
    std::vector<ScriptFault> faults;
    size_t k = 0;
    bool ends = false;
    // k grows once per statement, empty ones included, so each index matches the order of storage.
    for (size_t at = 0; at < script.size(); ++k) {
        const auto nul = std::find(script.begin() + long(at), script.end(), 0);
        if (nul == script.end()) {
            faults.push_back({k, "has no closing NUL"});
            return faults;
        }
        const std::span<const uint8_t> statement(script.begin() + long(at), nul);
        // Steps over the statement and its NUL, so `at` can reach script.size() exactly and end
        // the loop.
        at += statement.size() + 1;
        if (statement.empty()) {
            faults.push_back({k, "is empty: a NUL stands where its letter is due"});
            // An empty statement gets no further checks and cannot end the run.
            continue;
        }
        if (statement.size() > longest_statement)
            faults.push_back({k, "has " + std::to_string(statement.size()) + " bytes; at most " +
                                     std::to_string(longest_statement) + " fit the statement buffer"});
        if (std::find(statement.begin(), statement.end(), '%') != statement.end())
            faults.push_back({k, "holds the byte '%' (25h); a percent sign is written as '~'"});
        if (statement_letters.find(char(statement[0])) == std::string_view::npos)
            faults.push_back({k, "begins with " + byte_name(statement[0]) +
                                     ", which is not a statement letter of the program"});
        // Only the first byte is tested, so a statement beginning QU counts through its Q.
        ends = ends || statement[0] == 'Q';
    }
    // Reached only when every statement had its NUL; an empty script yields this single fault.
    if (!ends)
        faults.push_back({ScriptFault::whole_script, "no statement ends the run (Q, or a statement that begins with QU)"});
    return faults;
}

std::optional<ScriptFault> check_intro_script(std::span<const uint8_t> script) {
    std::vector<ScriptFault> faults = intro_script_faults(script);
    if (faults.empty()) return std::nullopt;
    return std::move(faults.front());
}

std::string check_intro_file(std::span<const uint8_t> file) {
    if (std::string fault = machine::check_program_file(file); !fault.empty()) return fault;
    // The image begins behind the header, so its first byte sits at the load offset.
    const ImageView image(file.subspan(machine::program_header_size));
    // Refused before any byte or field is read, so the reads below stay within the image.
    if (image.end() < diskintro::intro_state_end + intro_script_marker.size())
        return "the image has " + std::to_string(image.end() - base) + " bytes, too few for an introduction";
    // The first three bytes must be E9h and a little-endian displacement equal to
    // intro_state_size.
    if (image.byte(base) != 0xE9 ||
        uint16_t(image.byte(base + 1) | image.byte(base + 2) << 8) != diskintro::intro_state_size)
        return "the image does not begin with the jump over the introduction's state";
    if (std::string fault = check_texts(image); !fault.empty()) return fault;
    if (std::string fault = check_screen(image); !fault.empty()) return fault;

    const uint32_t script = image.get(field::script_start);
    // script == image.end() is refused too, so an empty script fails here. The lower bound keeps
    // the marker read below inside the image.
    if (script < diskintro::intro_state_end + intro_script_marker.size() || script >= image.end())
        return "script_start " + std::to_string(script) + " lies outside the image";
    const auto marker = image.bytes(uint32_t(script - intro_script_marker.size()), script);
    if (!std::equal(marker.begin(), marker.end(), intro_script_marker.begin()))
        return "the script is not preceded by its marker " + std::string(intro_script_marker);
    const uint32_t work_area = image.get(field::work_area);
    // The statement buffer is placed from work_area on, so it must begin at or past the image's
    // end.
    if (work_area < image.end())
        return "the statement buffer (work_area " + std::to_string(work_area) + ") lies over the image";
    // memory_plan lays the buffer and the stack out from work_area; the stack's top may not pass
    // highest_stack_top.
    if (diskintro::memory_plan(work_area).stack_top > diskintro::highest_stack_top)
        return "the statement buffer and the stack behind the work area at " + std::to_string(work_area) +
               " do not fit the segment";
    // The script runs to the image's end; bytes after the last NUL count as a statement without
    // its NUL.
    if (const auto fault = check_intro_script(image.bytes(script, image.end()))) {
        if (fault->statement == ScriptFault::whole_script) return "in the script, " + fault->reason;
        return "the script's " + statement_name(fault->statement) + " " + fault->reason;
    }
    return {};
}

} // namespace formats
