// Writing a program image as the builders do: its start (the entry jump over the block of
// stored fields, the block, then the code) and the fields of the block.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "services/settings_field.h"

namespace tools {

// Writes fields into an image that starts at load offset 0x0100.
class SettingsWriter {
public:
    explicit SettingsWriter(std::vector<uint8_t>& image) : image_(image) {}
    void put(const SettingsField& f, uint16_t value);
    // The bytes, then zeros to the field's end. Throws std::length_error when they do not fit.
    void put(const SettingsField& f, std::string_view bytes);
    void put(const SettingsField& f, const std::array<uint8_t, 10>& table);

private:
    std::vector<uint8_t>& image_;
};

void append_word(std::vector<uint8_t>& out, uint16_t word);

// An image up to the end of its code: the entry jump over the block of stored fields, the block
// from 0x0103 to block_end (zeros, for a SettingsWriter to fill), then code.
std::vector<uint8_t> begin_program_image(uint16_t block_end, std::span<const uint8_t> code);

} // namespace tools
