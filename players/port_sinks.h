// The byte sinks that a player gives the simulated PC's ports: a file that the printed bytes
// are appended to, or a print command that reads them on its standard input. Each gathers the
// bytes the port takes and writes them in blocks of port_block_size: when the block is full,
// when the machine flushes its ports (the program waits for a key, which also ends a printout,
// or the run ends) and when the port closes. What the program printed is out by the time it
// waits for the next key, and a long printout costs a write per block, not per byte.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <unistd.h>

#include "formats/descriptor_write.h"
#include "machine/ports.h"

namespace players {

inline constexpr size_t port_block_size = 64 * 1024;

// A write that fails (a full file system, the file size limit, a command that stopped reading)
// is the sink's error, "the file X took no more bytes: REASON" or "the command 'x' took ...",
// found as the block is written; the sink then takes nothing more. `write` makes each write
// (tests count and fail them); a partial write, or one cut short by a signal, is followed by
// another until the block is out.

// Appends to the file at `path`. Throws std::runtime_error naming the file when it cannot be
// opened.
std::unique_ptr<machine::ByteSink> open_file_sink(const std::string& path, formats::WriteCall write = ::write);

// Pipes the bytes into a command ("|lp -d x": words split on blanks, started without a shell;
// the leading '|' is optional). The command writes its standard output and error to the
// descriptors given, or where this process writes its own (-1). A command that stops reading
// does not end this process. Finishing the sink closes the command's input and waits for it.
// Throws std::runtime_error naming the command when it cannot be started.
std::unique_ptr<machine::ByteSink> start_command_sink(const std::string& command_line, int output_fd = -1,
                                                      int error_fd = -1, formats::WriteCall write = ::write);

} // namespace players
