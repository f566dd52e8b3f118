#include "formats/standard_output.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace formats {

std::streamsize DescriptorBuffer::xsputn(const char* text, std::streamsize size) {
    if (error_) return 0;
    std::streamsize done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, text + done, size_t(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error_ = errno;
            break;
        }
        done += n;
    }
    return done;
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
