/*
 * Builds DOS MZ program files that hold one image and no relocations. make_program_header derives
 * the size fields, and encode_header writes them after the "MZ" signature as little-endian words
 * in header order. make_program_file puts the encoded header in front of the image. Its
 * one-argument form first checks the image size and then takes program_minimum as the minimum of
 * extra memory.
 */
#include "formats/program_file_writer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace formats {

machine::ProgramHeader make_program_header(uint32_t image_size, uint16_t min_extra) {
    const uint32_t file_size = image_size + machine::program_header_size;
    machine::ProgramHeader h{};
    // Both size fields count the header as well. For example, a file of 1,300 bytes gives 3 pages
    // of 512 and 276 bytes in the last page, while an exact multiple of 512 gives 0 here, which
    // the format reads as a full last page.
    h.last_page_bytes = uint16_t(file_size % 512);
    h.pages = uint16_t((file_size + 511) / 512);
    h.relocations = 0;
    h.header_paragraphs = machine::program_header_size / 16;
    h.min_extra = min_extra;
    h.max_extra = 0xFFFF;
    // The loader adds the load segment to 0xFFF0, which wraps to 0x10 paragraphs below the image,
    // the program segment prefix. Code and stack therefore share that one segment, with execution
    // starting at load_offset.
    h.ss = 0xFFF0;
    h.sp = 0xFFFE;
    h.checksum = 0;
    h.ip = machine::load_offset;
    h.cs = 0xFFF0;
    h.relocation_table = machine::program_header_size;
    h.overlay = 0;
    return h;
}

std::array<uint8_t, machine::program_header_size> encode_header(const machine::ProgramHeader& h) {
    std::array<uint8_t, machine::program_header_size> out{};
    out[0] = 'M';
    out[1] = 'Z';
    const uint16_t words[] = {h.last_page_bytes, h.pages, h.relocations, h.header_paragraphs,
                              h.min_extra, h.max_extra, h.ss, h.sp, h.checksum, h.ip, h.cs,
                              h.relocation_table, h.overlay};
    size_t at = 2;
    for (uint16_t w : words) {
        out[at++] = uint8_t(w & 0xFF);
        out[at++] = uint8_t(w >> 8);
    }
    return out;
}

std::vector<uint8_t> make_program_file(std::span<const uint8_t> image) {
    if (image.size() > machine::max_image_with_stack)
        throw std::length_error("the image of " + std::to_string(image.size()) +
                                " bytes does not fit its segment with its stack (at most " +
                                std::to_string(machine::max_image_with_stack) + " bytes)");
    return make_program_file(image, program_minimum(uint32_t(image.size())));
}

std::vector<uint8_t> make_program_file(std::span<const uint8_t> image, uint16_t min_extra) {
    const auto header = encode_header(make_program_header(uint32_t(image.size()), min_extra));
    std::vector<uint8_t> file(header.size() + image.size());
    std::copy(header.begin(), header.end(), file.begin());
    std::copy(image.begin(), image.end(), file.begin() + header.size());
    return file;
}

} // namespace formats
