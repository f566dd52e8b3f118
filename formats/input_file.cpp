/*
 * Reads a whole file through a 64 KiB buffer and turns each failure into an InputError carrying
 * strerror's text. The Descriptor guard closes the file on every return and throw.
 */
#include "formats/input_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace formats {
namespace {

[[noreturn]] void fail(const char* what, int error) {
    throw InputError(std::string(what) + ": " + std::strerror(error));
}

// Closes the descriptor however the reading ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

std::vector<uint8_t> read_input_file(const std::string& path, size_t max_size) {
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) fail("cannot be opened", errno);
    struct stat status {};
    if (fstat(file.fd, &status) != 0) fail("cannot be read", errno);
    if (S_ISDIR(status.st_mode)) throw InputError("is a directory, not a file");
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        // A read cut short by a signal is retried, not reported.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("cannot be read", errno);
        if (n == 0) return bytes;
        bytes.insert(bytes.end(), buffer, buffer + n);
        // Checked after each chunk, so at most max_size plus one buffer's worth is held before the
        // refusal.
        if (bytes.size() > max_size)
            throw InputError("is too large: more than " + std::to_string(max_size) + " bytes");
    }
}

} // namespace formats
