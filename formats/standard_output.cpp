/*
 * Passes each write straight to write_all on the descriptor and keeps the first error number it
 * returns; report_failure prints that error's strerror text.
 */
#include "formats/standard_output.h"

#include "formats/descriptor_write.h"

#include <cstring>

namespace formats {

std::streamsize DescriptorBuffer::xsputn(const char* text, std::streamsize size) {
    // After the first failure nothing more is written, and returning 0 tells the stream that the
    // text did not arrive.
    if (!error_) error_ = write_all(fd_, text, size_t(size));
    return error_ ? 0 : size;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
}

bool StandardOutput::report_failure(std::string_view program, std::ostream& err) const {
    if (!error()) return false;
    err << program << ": standard output could not be written: " << std::strerror(error()) << '\n';
    return true;
}

} // namespace formats
