/*
 * Builds the introduction image and its program file. build_intro_image checks the banner and lays
 * out jump, state block, program code, marker and script through begin_program_image. It refuses a
 * script larger than intro_script_room, then writes the fields and variables the program starts
 * with. largest_intro_image applies the two size rules that check_intro_file applies: the image
 * limit, and a buffer and stack that fit the segment.
 */
#include "formats/intro_image.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "diskintro/intro_state.h"
#include "formats/image_writer.h"
#include "formats/program_file_writer.h"

namespace formats {
namespace {

namespace field = diskintro::field;
constexpr uint32_t base = machine::load_offset;

// The image's bytes in front of the script.
size_t bytes_before_script(std::span<const uint8_t> program_code) {
    // The state block from the load offset to intro_state_end, then the code, then the marker: the
    // script's offset from the image's start.
    return diskintro::intro_state_end - base + program_code.size() + intro_script_marker.size();
}

} // namespace

// The two rules of the file check: the image is no larger than any program file's of this
// system (which leaves DOS's stack its room at the segment's top, where the start-up runs), and
// the statement buffer and the program's own stack behind the image fit the segment.
size_t largest_intro_image() {
    // Starts at the highest 16-byte-aligned work area not above the stack top and steps down by 16
    // until memory_plan's stack fits; a top of 0x1234 would start at 0x1230.
    uint32_t work_area = diskintro::highest_stack_top & ~uint32_t(15);
    while (work_area > base && diskintro::memory_plan(work_area).stack_top > diskintro::highest_stack_top) work_area -= 16;
    // build_intro_image rounds the work area up to 16, so an image of work_area - base bytes puts
    // the work area exactly where the loop found room.
    return std::min<size_t>(machine::max_image_with_stack, work_area - base);
}

size_t intro_script_room(std::span<const uint8_t> program_code) {
    const size_t before = bytes_before_script(program_code);
    // Zero rather than a wrapped size when the code and marker alone reach the limit.
    return largest_intro_image() > before ? largest_intro_image() - before : 0;
}

std::string intro_image_limit_text() {
    return "in an image of at most " + std::to_string(largest_intro_image()) + " bytes, which leaves " +
           std::to_string(machine::stack_reserve) + " bytes of the segment for the stack";
}

std::vector<uint8_t> build_intro_image(std::span<const uint8_t> script, std::string_view banner,
                                       std::span<const uint8_t> program_code) {
    // The >= keeps one byte of the field free for the closing 1Ah.
    if (banner.size() >= field::banner.width)
        throw std::length_error("the banner has " + std::to_string(banner.size()) + " bytes; at most " +
                                std::to_string(field::banner.width - 1) + " fit before its closing 1Ah");
    // This also refuses 1Ah itself, so the banner cannot end early.
    if (std::any_of(banner.begin(), banner.end(), [](char c) { return uint8_t(c) < 0x20; }))
        throw std::length_error("the banner is one line: it holds no byte below 20h");

    std::vector<uint8_t> image = begin_program_image(diskintro::intro_state_end, program_code);
    image.insert(image.end(), intro_script_marker.begin(), intro_script_marker.end());
    const uint32_t script_start = base + uint32_t(image.size());
    image.insert(image.end(), script.begin(), script.end());
    // The script is tested alone against the room, which already subtracts everything in front of
    // it; on failure the image is discarded.
    if (script.size() > intro_script_room(program_code))
        throw std::length_error("the script of " + std::to_string(script.size()) + " bytes does not fit: at most " +
                                std::to_string(intro_script_room(program_code)) + " fit behind the program, " +
                                intro_image_limit_text());
    // Rounded up to a 16-byte boundary: an image ending at 0x1235 puts the work area at 0x1240.
    const uint32_t work_area = (base + uint32_t(image.size()) + 15) & ~uint32_t(15);

    SettingsWriter s(image);
    // Variables are written straight into the image at variable_offset rather than through a
    // SettingsField.
    const auto put_variable = [&](uint8_t v, uint8_t value) { image[diskintro::variable_offset(v) - base] = value; };
    std::string line(banner);
    line += '\x1A';
    // put zero-fills the rest of the field behind the 1Ah.
    s.put(field::banner, line);
    s.put(field::screen_segment, diskintro::mono_segment);
    s.put(field::break_mode, 'A');
    s.put(field::cursor_size, 1);
    put_variable('B', 8);
    put_variable('C', 10);
    put_variable('D', 8);
    put_variable('H', 1);
    put_variable('I', 0x17);
    put_variable('J', 0x40);
    s.put(field::pointer_left_x, 220);
    s.put(field::pointer_right_x, 380);
    s.put(field::window_width, 80);
    s.put(field::window_height, 25);
    s.put(field::script_start, uint16_t(script_start));
    s.put(field::work_area, uint16_t(work_area));
    s.put(field::terminate_question, diskintro::terminate_question_text);
    s.put(field::break_message, diskintro::break_message_text);
    s.put(field::stack_message, diskintro::stack_message_text);
    return image;
}

std::vector<uint8_t> build_intro_file(std::span<const uint8_t> script, std::string_view banner,
                                      std::span<const uint8_t> program_code) {
    const std::vector<uint8_t> image = build_intro_image(script, banner, program_code);
    // The header's minimum comes from the image size through segment_minimum.
    return formats::make_program_file(image, machine::segment_minimum(uint32_t(image.size())));
}

} // namespace formats
