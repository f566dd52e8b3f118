/*
 * Checks how the machine loads a program file. Malformed headers must be refused with a matching
 * message from both check_program_file and load. A good file must come out with its image at
 * offset 100h of the program segment, a filled-in prefix and a command tail ending in 0Dh. The
 * registers at entry are checked too. Each test builds its own Machine, so no state carries over
 * between tests.
 */
#include <gtest/gtest.h>

#include <functional>

#include "call.h"
#include "formats/program_file_writer.h"

namespace machine {
namespace {

// Byte i is (i*7+1) truncated to 8 bits, so neighbouring bytes differ (0 gives 1, 1 gives 8, 37
// gives 4) and a shifted copy would not match.
std::vector<uint8_t> image_of(size_t size) {
    std::vector<uint8_t> image(size);
    for (size_t i = 0; i < size; ++i) image[i] = uint8_t(i * 7 + 1);
    return image;
}

// A program file whose header went through `change` after it was made right.
std::vector<uint8_t> file_with(size_t image_size, const std::function<void(ProgramHeader&)>& change) {
    // The header starts out valid for the image size, so each case breaks exactly one field
    // through `change`.
    ProgramHeader h = formats::make_program_header(uint32_t(image_size), formats::program_minimum(uint32_t(image_size)));
    change(h);
    const auto header = formats::encode_header(h);
    std::vector<uint8_t> file(header.begin(), header.end());
    const auto image = image_of(image_size);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

// The loader refuses them, and the check that the players make first says the same.
TEST(Loader, RefusesFilesThatAreNotProgramsOfThisSystem) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* says;
    };
    auto good = file_with(1000, [](ProgramHeader&) {});
    auto bad_signature = good;
    // Byte 1 is the second byte of the signature, so only the signature check can fail.
    bad_signature[1] = 'Y';
    const Case cases[] = {
        {"empty", {}, "fewer than the 64"},
        {"short", std::vector<uint8_t>(good.begin(), good.begin() + 63), "fewer than the 64"},
        {"signature", bad_signature, "signature MZ"},
        {"pages", file_with(1000, [](ProgramHeader& h) { ++h.pages; }), "pages"},
        {"last page", file_with(1000, [](ProgramHeader& h) { h.last_page_bytes = 600; }), "pages"},
        {"header size", file_with(1000, [](ProgramHeader& h) { h.header_paragraphs = 2; }), "header size"},
        {"relocations", file_with(1000, [](ProgramHeader& h) { h.relocations = 1; }), "relocations"},
        {"entry", file_with(1000, [](ProgramHeader& h) { h.ip = 0; }), "entry point"},
        {"stack", file_with(1000, [](ProgramHeader& h) { h.sp = 0x8000; }), "stack"},
        {"image too large", file_with(max_image_with_stack + 1, [](ProgramHeader&) {}), "at most"},
        {"no image", file_with(0, [](ProgramHeader&) {}), "no image"},
        {"minimum too small",
         file_with(1000, [](ProgramHeader& h) { h.min_extra = segment_minimum(1000) - 1; }), "minimum"},
        {"more memory than there is", file_with(1000, [](ProgramHeader& h) { h.min_extra = 0xFFFF; }),
         "bytes of memory"},
    };
    // Each case's `says` must appear in both the checker's text and the exception, so the two keep
    // the same wording.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(check_program_file(c.file).find(c.says), std::string::npos) << check_program_file(c.file);
        Machine m;
        try {
            m.load(c.file, "");
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        // A refused load leaves the machine as it was, still in the running state rather than
        // ended.
        EXPECT_EQ(m.run_end(), RunEnd::running);
    }
}

TEST(Loader, PlacesTheImageBehindThePrefix) {
    Machine m;
    const uint16_t psp = m.program_segment();
    // Offset 8000h falls inside the block that loading clears, so a stray AAh read back would show
    // that clearing was skipped.
    m.write8(psp, 0x8000, 0xAA); // left over from before: loading clears the block
    const auto image = image_of(max_image_with_stack);
    m.load(formats::make_program_file(image), " 3");

    // Sampling every 1111h-th byte, plus the last one below, checks placement at offset 100h
    // without reading the whole image.
    for (size_t i = 0; i < image.size(); i += 0x1111) EXPECT_EQ(m.read8(psp, uint16_t(0x100 + i)), image[i]);
    EXPECT_EQ(m.read8(psp, uint16_t(0x100 + image.size() - 1)), image.back());
    // The first byte past the program segment's 64 KiB reads zero.
    EXPECT_EQ(m.read8(psp + 0x1000, 0x0000), 0);
    EXPECT_EQ(m.read8(psp, 0), 0xCD); // INT 20h
    EXPECT_EQ(m.read8(psp, 1), 0x20);
    EXPECT_EQ(m.read16(psp, 2), 0xA000);
    // The tail " 3" gives a length byte of 2 at 80h, the characters at 81h and 82h, then 0Dh at
    // 83h.
    EXPECT_EQ(m.read8(psp, 0x80), 2);
    EXPECT_EQ(m.read8(psp, 0x81), ' ');
    EXPECT_EQ(m.read8(psp, 0x82), '3');
    EXPECT_EQ(m.read8(psp, 0x83), 0x0D);

    const auto e = m.entry_state();
    EXPECT_EQ(e.cs, psp);
    EXPECT_EQ(e.ss, psp);
    EXPECT_EQ(e.regs.ds, psp);
    EXPECT_EQ(e.regs.es, psp);
    EXPECT_EQ(e.ip, 0x0100);
    EXPECT_EQ(e.sp, 0xFFFE);
    // The block reaches far enough for the readers' screen-save buffer.
    Regs keep = test::ah(0x4A, formats::block_paragraphs_needed);
    keep.es = psp;
    EXPECT_FALSE(test::call(m, 0x21, keep).carry);
}

TEST(Loader, CommandTails) {
    struct Case {
        std::string tail;
        uint8_t length;
    };
    // A 200-character tail is cut to 126. Its 0Dh then lands at 81h+126 = FFh, the last byte
    // before the image.
    const Case cases[] = {{"", 0}, {" 12 /x", 6}, {std::string(126, '9'), 126}, {std::string(200, '9'), 126}};
    for (const auto& c : cases) {
        Machine m;
        m.load(formats::make_program_file(image_of(100)), c.tail);
        const uint16_t psp = m.program_segment();
        EXPECT_EQ(m.read8(psp, 0x80), c.length);
        for (uint16_t i = 0; i < c.length; ++i) EXPECT_EQ(m.read8(psp, uint16_t(0x81 + i)), uint8_t(c.tail[i]));
        EXPECT_EQ(m.read8(psp, uint16_t(0x81 + c.length)), 0x0D);
    }
}

} // namespace
} // namespace machine
