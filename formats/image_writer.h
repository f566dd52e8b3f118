// Writing a program image as the builders do: its start (the entry jump over the block of
// stored fields, the block, then the code), the fields of the block, and what a writer refuses
// in the document it is given.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "services/settings_field.h"

namespace formats {

// A place in a document as a writer is given it: a line of a chapter (a roll's document is
// chapter 0), or without a line the chapter's title (a book's) or the document as a whole (a
// roll's).
struct DocumentPlace {
    size_t chapter = 0;
    std::optional<size_t> line;
};

// A document that an image writer refuses: what() says why, `place` where: the line that the
// reader cannot show, or the first whose bytes pass the image's limit. The builders name the
// source line that stands there.
class DocumentError : public std::runtime_error {
public:
    DocumentError(DocumentPlace place, const std::string& reason) : std::runtime_error(reason), place(place) {}
    DocumentPlace place;
};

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

} // namespace formats
