/*
 * Fills a program image in memory. SettingsWriter stores each field little-endian at the field's
 * offset less the load offset. begin_program_image lays down the entry jump, the zeroed block and
 * the code, so a SettingsWriter's offsets land inside that block.
 */
#include "formats/image_writer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "machine/program_file.h"

namespace formats {
namespace {

// A field's index in the image vector, since field offsets are load addresses.
size_t at(const SettingsField& f) { return f.offset - machine::load_offset; }

} // namespace

void SettingsWriter::put(const SettingsField& f, uint16_t value) {
    image_[at(f)] = uint8_t(value);
    if (f.width == 2) image_[at(f) + 1] = uint8_t(value >> 8);
}

void SettingsWriter::put(const SettingsField& f, std::string_view bytes) {
    if (bytes.size() > f.width)
        throw std::length_error(std::string(f.name) + " holds " + std::to_string(f.width) + " bytes, not " +
                                std::to_string(bytes.size()));
    std::fill_n(image_.begin() + at(f), f.width, 0);
    std::copy(bytes.begin(), bytes.end(), image_.begin() + at(f));
}

void SettingsWriter::put(const SettingsField& f, const std::array<uint8_t, 10>& table) {
    std::copy(table.begin(), table.end(), image_.begin() + at(f));
}

void append_word(std::vector<uint8_t>& out, uint16_t word) {
    out.push_back(uint8_t(word));
    out.push_back(uint8_t(word >> 8));
}

std::vector<uint8_t> begin_program_image(uint16_t block_end, std::span<const uint8_t> code) {
    std::vector<uint8_t> image;
    image.push_back(0xE9); // the entry jump, counted from the byte behind it
    // The displacement counts from load_offset + 3, behind the 3-byte jump: block_end 0x0180 gives
    // 0x0180 - 0x0103 = 0x7D, landing where the code begins.
    append_word(image, uint16_t(block_end - (machine::load_offset + 3)));
    // Zero-fills the stored-field block up to block_end, so the code starts at block_end.
    image.resize(block_end - machine::load_offset);
    image.insert(image.end(), code.begin(), code.end());
    return image;
}

} // namespace formats
