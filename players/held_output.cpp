/*
 * Keeps held output in an anonymous memory file, closed on exec, that text() reads back from
 * offset 0 with pread, which leaves the descriptor's offset unchanged.
 */
#include "players/held_output.h"

#include <sys/mman.h>
#include <unistd.h>

namespace players {

HeldOutput::HeldOutput() : fd_(memfd_create("held-output", MFD_CLOEXEC)) {}

HeldOutput::~HeldOutput() {
    if (fd_ >= 0) close(fd_);
}

std::string HeldOutput::text() const {
    std::string out;
    if (fd_ < 0) return out;
    char buffer[4096];
    off_t at = 0;
    for (ssize_t n; (n = pread(fd_, buffer, sizeof buffer, at)) > 0; at += n) out.append(buffer, size_t(n));
    return out;
}

} // namespace players
