// Program files of this system as the simulated PC loads them: an MZ header of 64 bytes
// without relocations that makes DOS run the image as a one-segment program at offset 0x0100 of
// its program segment, then the image. The byte at file offset f lies at load offset
// f - 0x40 + 0x0100. The builders write them with formats/program_file_writer.h.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace machine {

constexpr uint32_t program_header_size = 64;
constexpr uint32_t max_image_size = 0xFF00; // the image ends within the segment
constexpr uint16_t load_offset = 0x0100;     // where the image's first byte lies
// The stack starts at 0xFFFE and grows down towards the image's end: the builders keep at
// least this many bytes free for it, which makes the largest image smaller than max_image_size.
constexpr uint32_t stack_reserve = 768;
constexpr uint32_t max_image_with_stack = 0xFFFE - stack_reserve - load_offset; // 64,510

inline uint16_t image_paragraphs(uint32_t image_size) { return uint16_t((image_size + 15) / 16); }
// The minimum that makes image and minimum exactly 64 KB (0x1000 paragraphs).
inline uint16_t segment_minimum(uint32_t image_size) {
    return uint16_t(0x1000 - image_paragraphs(image_size));
}

struct ProgramHeader {
    uint16_t last_page_bytes;   // 0x02: file size mod 512
    uint16_t pages;             // 0x04: ceil(file size / 512)
    uint16_t relocations;       // 0x06
    uint16_t header_paragraphs; // 0x08
    uint16_t min_extra;         // 0x0A
    uint16_t max_extra;         // 0x0C
    uint16_t ss, sp;            // 0x0E, 0x10
    uint16_t checksum;          // 0x12
    uint16_t ip, cs;            // 0x14, 0x16
    uint16_t relocation_table;  // 0x18
    uint16_t overlay;           // 0x1A
};

// Reads and checks the header of a whole file. Returns an empty string when the file is a
// program file of this system that the simulated PC can load (its memory request fits what
// lies free from the program segment up), else what is wrong with it.
std::string check_program_file(std::span<const uint8_t> file, ProgramHeader* header = nullptr);

} // namespace machine
