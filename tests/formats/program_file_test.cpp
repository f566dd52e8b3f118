// The program file header: its arithmetic, its bytes, and the loader's check.
#include <gtest/gtest.h>

#include "formats/program_file_writer.h"

namespace {

using machine::check_program_file;
using formats::make_program_header;

// Each row gives a file size and the header fields expected for it: last_page_bytes is the size
// modulo 512, pages is the size rounded up to 512-byte pages, and image_paragraphs is the image
// rounded up to 16 bytes. In every row segment_minimum is 0x1000 minus image_paragraphs.
struct HeaderCase {
    uint32_t file_size;
    uint16_t last_page_bytes, pages, image_paragraphs, segment_minimum;
};

class HeaderArithmetic : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderArithmetic, PagesParagraphsAndMinimums) {
    const HeaderCase c = GetParam();
    // The image is the file without its header. For example, the 4476-byte file has an image of
    // 4412 bytes, which the other tests use.
    const uint32_t image = c.file_size - machine::program_header_size;
    EXPECT_EQ(machine::image_paragraphs(image), c.image_paragraphs);
    EXPECT_EQ(machine::segment_minimum(image), c.segment_minimum);
    const auto h = make_program_header(image, formats::program_minimum(image));
    EXPECT_EQ(h.last_page_bytes, c.last_page_bytes);
    EXPECT_EQ(h.pages, c.pages);
    // Our minimum makes the block reach the end of the readers' screen-save buffer: prefix,
    // image and minimum together come to 0x10FA paragraphs from the program segment.
    EXPECT_EQ(0x10 + c.image_paragraphs + h.min_extra, 0x10FA);
    // Since min_extra is 0x10EA minus the image paragraphs, it lies 0xEA above segment_minimum in
    // every row here. For example, the 4412-byte image gets 0x0FD6 against 0x0EEC.
    EXPECT_GE(h.min_extra, c.segment_minimum);
}

// The 1023/1024/1025 rows straddle a page: 1024 gives a last page of 0 with 2 pages, and one byte
// more opens a third. The images of 4095, 4096 and 4097 bytes straddle a paragraph: the first two
// take 256 and the last takes 257.
INSTANTIATE_TEST_SUITE_P(
    Sizes, HeaderArithmetic,
    ::testing::Values(
        // the largest shipped book, the smallest shipped roll, the introduction program
        HeaderCase{56628, 0x0134, 111, 0x0DD0, 0x0230}, HeaderCase{4476, 0x017C, 9, 0x0114, 0x0EEC},
        HeaderCase{6452, 0x0134, 13, 0x0190, 0x0E70},
        // at and around a multiple of 512 (file) and of 16 (image)
        HeaderCase{1023, 511, 2, 60, 0x1000 - 60}, HeaderCase{1024, 0, 2, 60, 0x1000 - 60},
        HeaderCase{1025, 1, 3, 61, 0x1000 - 61}, HeaderCase{64 + 4095, 4159 % 512, 9, 256, 0x0F00},
        HeaderCase{64 + 4096, 4160 % 512, 9, 256, 0x0F00},
        HeaderCase{64 + 4097, 4161 % 512, 9, 257, 0x0EFF}),
    [](const auto& info) { return "file_of_" + std::to_string(info.param.file_size) + "_bytes"; });

TEST(ProgramHeader, MendedMinimumOfTheLargestShippedBook) {
    // Here 0x10FA - 0x10 - 0x0DD0 gives 0x031A.
    EXPECT_EQ(formats::program_minimum(56564), 0x031A);
}

TEST(ProgramHeader, BytesOfTheHeader) {
    const auto bytes = formats::encode_header(make_program_header(4412, formats::program_minimum(4412)));
    // In the standard MZ layout this reads: pages 9 with 0x017C in the last, no relocations, a
    // header of 4 paragraphs (64 bytes), and min_extra 0x0FD6. SS:SP is FFF0:FFFE and CS:IP is
    // FFF0:0100. A segment of -0x10 paragraphs starts 256 bytes before the image, so IP 0x0100 is
    // the image's first byte.
    const uint8_t expected[0x1C] = {'M',  'Z',  0x7C, 0x01, 0x09, 0x00, 0x00, 0x00, 0x04, 0x00,
                                    0xD6, 0x0F, 0xFF, 0xFF, 0xF0, 0xFF, 0xFE, 0xFF, 0x00, 0x00,
                                    0x00, 0x01, 0xF0, 0xFF, 0x40, 0x00, 0x00, 0x00};
    // Any byte that encode_header gives past the 28 listed must be zero.
    for (size_t i = 0; i < bytes.size(); ++i)
        EXPECT_EQ(bytes[i], i < sizeof expected ? expected[i] : 0) << "header byte " << i;
}

TEST(ProgramFile, ImageSizeLimitKeepsRoomForTheStack) {
    // 0xFFFE is the SP in the header above and 0x100 the entry offset, which leaves 768 bytes of
    // stack between the image's end and SP.
    EXPECT_EQ(machine::max_image_with_stack, 0xFFFEu - 768 - 0x100);
    EXPECT_LT(machine::max_image_with_stack, machine::max_image_size);
    const std::vector<uint8_t> largest(machine::max_image_with_stack, 0x90);
    const auto file = formats::make_program_file(largest);
    EXPECT_EQ(check_program_file(file), "");
    const std::vector<uint8_t> one_more(machine::max_image_with_stack + 1, 0x90);
    // make_program_file refuses an image one byte past the limit before any header is made.
    EXPECT_THROW(formats::make_program_file(one_more), std::length_error);
}

// A good file, spoilt one way at a time.
TEST(ProgramFile, CheckNamesWhatIsWrong) {
    // A 1000-byte image makes a 1064-byte file, which is 3 pages with 40 bytes in the last.
    const std::vector<uint8_t> good = formats::make_program_file(std::vector<uint8_t>(1000, 0x90));
    ASSERT_EQ(check_program_file(good), "");
    struct Spoil {
        size_t offset;
        uint8_t value;
        const char* message;
    };
    // Each case overwrites one byte: the signature; the last-page count (40 becomes 0); the page
    // count (3 becomes 9); the relocation count; the header paragraphs (4 becomes 2); CS's low
    // byte; IP's high byte; SP's and SS's low bytes; and min_extra's high byte.
    const Spoil cases[] = {
        {0x00, 'X', "signature"},   {0x02, 0x00, "pages"},        {0x04, 0x09, "pages"},
        {0x06, 0x01, "relocations"}, {0x08, 0x02, "header size"}, {0x16, 0x00, "entry point"},
        {0x15, 0x02, "entry point"}, {0x10, 0x00, "stack"},       {0x0E, 0x00, "stack"},
        {0x0B, 0x00, "minimum"},
    };
    for (const Spoil& s : cases) {
        auto file = good;
        file[s.offset] = s.value;
        EXPECT_NE(check_program_file(file).find(s.message), std::string::npos)
            << "byte " << s.offset << ": " << check_program_file(file);
    }
    // A 40-byte file is shorter than the 64-byte header, and the message says so.
    EXPECT_NE(check_program_file(std::vector<uint8_t>(good.begin(), good.begin() + 40)).find("64"),
              std::string::npos);
    auto longer = good;
    longer.push_back(0);
    // One byte more than the pages account for is also a pages error.
    EXPECT_NE(check_program_file(longer).find("pages"), std::string::npos);

    auto too_large = formats::make_program_file(std::vector<uint8_t>(machine::max_image_with_stack, 0));
    too_large.push_back(0);
    // The header is re-encoded for an image one byte over the limit, so that its pages agree with
    // the longer file and only the stack room is at fault.
    const auto h = formats::encode_header(make_program_header(machine::max_image_with_stack + 1, 0x10));
    std::copy(h.begin(), h.end(), too_large.begin());
    EXPECT_NE(check_program_file(too_large).find("stack"), std::string::npos);
}

} // namespace
