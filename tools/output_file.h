// Writes a builder's output so that the path holds either its old content or the whole new
// file, never a part: the bytes go to a temporary file in the same folder, which is then
// renamed over the path.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace tools {

// Throws std::runtime_error naming the path and the reason; no temporary file is left behind.
void write_file_atomically(const std::string& path, std::span<const uint8_t> bytes);

} // namespace tools
