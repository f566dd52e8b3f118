// A program file's image as the program segment holds it, for the file checks: every address
// is a load offset.
#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "machine/program_file.h"
#include "services/settings_field.h"

namespace formats {

class ImageView {
public:
    static constexpr uint32_t base = machine::load_offset;
    explicit ImageView(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint32_t end() const { return base + uint32_t(bytes_.size()); } // one past the last byte
    bool holds(uint32_t from, uint32_t size) const { return from >= base && from + size <= end(); }
    uint8_t byte(uint32_t at) const { return bytes_[at - base]; }
    uint16_t word(uint32_t at) const { return uint16_t(byte(at) | byte(at + 1) << 8); }
    uint16_t get(const SettingsField& f) const { return f.width == 1 ? byte(f.offset) : word(f.offset); }
    std::span<const uint8_t> bytes(uint32_t from, uint32_t to) const { return bytes_.subspan(from - base, to - from); }
    std::span<const uint8_t> field_bytes(const SettingsField& f) const { return bytes(f.offset, f.offset + f.width); }
    // The length of the NUL-terminated string at `at` when its NUL lies before `limit`.
    std::optional<uint32_t> string_length(uint32_t at, uint32_t limit) const {
        for (uint32_t p = at; p < std::min(limit, end()); ++p)
            if (byte(p) == 0) return p - at;
        return std::nullopt;
    }

private:
    std::span<const uint8_t> bytes_;
};

} // namespace formats
