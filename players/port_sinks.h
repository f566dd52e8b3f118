// The byte sinks that a player gives the simulated PC's ports: a file that the printed bytes
// are appended to, or a print command that reads them on its standard input. Each writes a
// byte as soon as the port takes it, so that what the program printed is out at once.
#pragma once
#include <memory>
#include <string>

#include "machine/ports.h"

namespace players {

// Appends to the file at `path`. Throws std::runtime_error naming the file when it cannot be
// opened.
std::unique_ptr<machine::ByteSink> open_file_sink(const std::string& path);

// Pipes the bytes into a command ("|lp -d x": words split on blanks, started without a shell;
// the leading '|' is optional). The command writes its standard output and error to the
// descriptors given, or where this process writes its own (-1). A command that stops reading
// does not end this process. Finishing the sink closes the command's input and waits for it.
// Throws std::runtime_error naming the command when it cannot be started.
std::unique_ptr<machine::ByteSink> start_command_sink(const std::string& command_line, int output_fd = -1,
                                                      int error_fd = -1);

} // namespace players
