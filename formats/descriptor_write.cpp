/*
 * Writes a buffer to a descriptor in a loop until every byte is out, through ::write or a given
 * call.
 */
#include "formats/descriptor_write.h"

#include <cerrno>
#include <unistd.h>

namespace formats {

int write_all(int fd, const void* data, size_t size) { return write_all(fd, data, size, ::write); }

int write_all(int fd, const void* data, size_t size, const WriteCall& write) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, at, size);
        // A signal that comes before any byte is written retries the same write.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        at += n;
        size -= size_t(n);
    }
    return 0;
}

} // namespace formats
