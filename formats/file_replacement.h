// A regular file put in place whole or not at all. The new content is made in a file of the
// target's folder and given the target's name only once it is whole and on disk, the old file's
// mode (and owner, where the system lets us) set. Where the file system can make a file without
// a name (O_TMPFILE), the file has none until it is linked in: a signal that ends the process
// while it is written, SIGKILL too, leaves nothing. Elsewhere the file is made under a
// temporary name, removed on every failure, and the signals that could end the process are held
// back for as long as that name stands.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <sys/stat.h>

namespace formats {

// Writes `bytes` to `target`, a path whose last part is no symbolic link; `old` is the regular
// file that stands there, or null. `descriptors_named` tells that /proc names this process's
// descriptors (a file without a name is linked in through its /proc/self/fd link). Throws
// std::runtime_error naming `path`, the name the user gave.
void replace_file(const std::string& path, const std::string& target, const struct stat* old,
                  bool descriptors_named, std::span<const uint8_t> bytes);

} // namespace formats
