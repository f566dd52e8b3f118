// Writes an output file (a builder's -o, a player's --dump) as Unix tools do. A regular file, new
// or old, also one that a symbolic link leads to, holds either its old content or the whole new
// file, never a part, also when a signal ends the process: the bytes go to a new file beside the
// link's target, which takes the old file's mode (and its owner, where the system lets us) and
// is then renamed over the target, so the link stays a link (formats/file_replacement.h). An old
// file that the user may not write is refused, as the shell refuses it. Anything else (a device
// such as /dev/null, a FIFO, a terminal, or a descriptor's name such as /dev/stdout) is opened
// and written to directly.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace formats {

// Throws std::runtime_error naming the path and the reason ("cannot write PATH: ..."); no
// temporary file is left behind.
void write_output_file(const std::string& path, std::span<const uint8_t> bytes);

// True when both paths name one existing file, also through links or another path to it.
bool same_file(const std::string& a, const std::string& b);

// True when writing to either path writes one file: one that exists (same_file), or where
// neither exists yet, one name in one folder, also through links that lead there.
bool same_destination(const std::string& a, const std::string& b);

} // namespace formats
