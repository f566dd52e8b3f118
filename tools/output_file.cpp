/*
 * Every failure after mkstemp removes the temporary file before throwing, through fail or its own
 * unlink, and names the final path, not the temporary one.
 */
#include "tools/output_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace tools {

void write_file_atomically(const std::string& path, std::span<const uint8_t> bytes) {
    // mkstemp fills in the six X's in place, so the name lives in a writable string; it lies
    // beside the path so that the rename stays on one file system.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    auto fail = [&](const char* what) {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        throw std::runtime_error("cannot " + std::string(what) + " " + path + ": " + std::strerror(error));
    };
    // mkstemp makes the file readable by its owner alone; give it the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, 0666 & ~mask) != 0) fail("write");
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("write");
        }
        done += size_t(n);
    }
    if (fsync(fd) != 0) fail("write");
    // fail would close fd a second time, so this failure unlinks on its own.
    if (close(fd) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        throw std::runtime_error("cannot write " + path + ": " + std::strerror(error));
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        throw std::runtime_error("cannot replace " + path + ": " + std::strerror(error));
    }
}

} // namespace tools
