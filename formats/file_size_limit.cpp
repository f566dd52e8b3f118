/*
 * Ignores SIGXFSZ and remembers, in one flag, whether this call changed its action, which a caller
 * later reads through file_size_signal_ignored_here.
 */
#include "formats/file_size_limit.h"

#include <csignal>

namespace formats {
namespace {

bool ignored_here = false;

} // namespace

void ignore_file_size_signal() {
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (sigaction(SIGXFSZ, &ignore, &before) == 0 && before.sa_handler != SIG_IGN) ignored_here = true;
}

bool file_size_signal_ignored_here() { return ignored_here; }

} // namespace formats
