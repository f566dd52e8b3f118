/*
 * Checks a whole file against the one program-file layout that this system's simulated PC loads.
 * It reads the little-endian header words at their fixed offsets and copies them to the caller
 * before any rule beyond size and signature is checked, so a caller also sees the fields of a
 * rejected file. It then tests each rule in turn and returns the message of the first one broken,
 * or an empty string when all of them hold.
 */
#include "machine/program_file.h"

#include "machine/machine.h"

namespace machine {
namespace {

// Little-endian: the byte at offset is the low half; the caller keeps offset + 1 within the span.
uint16_t word_at(std::span<const uint8_t> bytes, size_t offset) {
    return uint16_t(bytes[offset] | (bytes[offset + 1] << 8));
}

// Upper-case hex, padded to at least four digits with 0x in front: 10 gives 0x000A, and 0xFFF0
// stays as it is.
std::string hex(unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), digits[value % 16]);
        value /= 16;
    } while (value);
    while (s.size() < 4) s.insert(s.begin(), '0');
    return "0x" + s;
}

} // namespace

std::string check_program_file(std::span<const uint8_t> file, ProgramHeader* out) {
    // Checked first, so every word_at below reads within the 64 header bytes.
    if (file.size() < program_header_size)
        return "the file has " + std::to_string(file.size()) +
               " bytes, fewer than the 64 of a program file header";
    if (file[0] != 'M' || file[1] != 'Z') return "the file does not begin with the signature MZ";
    ProgramHeader h{};
    h.last_page_bytes = word_at(file, 0x02);
    h.pages = word_at(file, 0x04);
    h.relocations = word_at(file, 0x06);
    h.header_paragraphs = word_at(file, 0x08);
    h.min_extra = word_at(file, 0x0A);
    h.max_extra = word_at(file, 0x0C);
    h.ss = word_at(file, 0x0E);
    h.sp = word_at(file, 0x10);
    h.checksum = word_at(file, 0x12);
    h.ip = word_at(file, 0x14);
    h.cs = word_at(file, 0x16);
    h.relocation_table = word_at(file, 0x18);
    h.overlay = word_at(file, 0x1A);
    if (out) *out = h;

    const uint64_t size = file.size();
    // A last-page count of 0 means the last page is full: 3 pages with 0 gives 1536 bytes, and 3
    // pages with 100 gives 1124.
    const uint64_t declared =
        h.last_page_bytes == 0 ? uint64_t(h.pages) * 512 : (uint64_t(h.pages) - 1) * 512 + h.last_page_bytes;
    if (h.pages == 0 || h.last_page_bytes >= 512 || declared != size)
        return "the header gives " + std::to_string(h.pages) + " pages with " +
               std::to_string(h.last_page_bytes) + " bytes in the last, but the file has " +
               std::to_string(size) + " bytes";
    if (h.header_paragraphs != program_header_size / 16)
        return "the header size is " + std::to_string(h.header_paragraphs) +
               " paragraphs, not 4 (64 bytes)";
    if (h.relocations != 0)
        return "the header lists " + std::to_string(h.relocations) + " relocations; a program "
               "file of this system has none";
    if (h.cs != 0xFFF0 || h.ip != load_offset)
        return "the entry point is " + hex(h.cs) + ":" + hex(h.ip) + ", not 0xFFF0:0x0100";
    if (h.ss != 0xFFF0 || h.sp != 0xFFFE)
        return "the initial stack is " + hex(h.ss) + ":" + hex(h.sp) + ", not 0xFFF0:0xFFFE";
    // The size is at least 64 here, so the subtraction cannot wrap.
    const uint32_t image = uint32_t(size - program_header_size);
    if (image == 0) return "the file holds no image behind its header";
    if (image > max_image_with_stack)
        return "the image has " + std::to_string(image) + " bytes; at most " +
               std::to_string(max_image_with_stack) + " fit the program's segment and leave " +
               std::to_string(stack_reserve) + " bytes for the stack";
    // A 1000-byte image takes 63 paragraphs, so its minimum must be at least 0x1000 - 63 = 0xFC1
    // paragraphs.
    if (h.min_extra < segment_minimum(image))
        return "the minimum of " + hex(h.min_extra) + " extra paragraphs leaves the program "
               "short of its 64 KB segment (it needs " + hex(segment_minimum(image)) + ")";
    // The block that DOS must grant, the prefix, the image and the minimum, within the memory
    // from the program segment up to 640 KB.
    const uint32_t needed = 0x10 + image_paragraphs(image) + h.min_extra;
    // Both values are in paragraphs; the message multiplies them by 16 to give bytes.
    const uint32_t free = memory_top_segment - fixed_program_segment;
    if (needed > free)
        return "the program asks for " + std::to_string(needed * 16) + " bytes of memory; " +
               std::to_string(free * 16) + " are free";
    return {};
}

} // namespace machine
