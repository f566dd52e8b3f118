// A write past the file size limit (ulimit -f) ends the process with SIGXFSZ, unless the process
// ignores that signal: then the write fails with EFBIG, "File too large", and the program reports
// it as any failed write. The builders and the players ignore it from their start.
#pragma once

namespace formats {

// Ignores SIGXFSZ from now on.
void ignore_file_size_signal();

// True when ignore_file_size_signal changed SIGXFSZ's action: a command that the program starts
// is then given the default action back, as it had it from the program's parent.
bool file_size_signal_ignored_here();

} // namespace formats
