// Reads a file that a builder or a player is given, whole, with the system's reason when it
// cannot.
#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace formats {

// A file that cannot be read; what() says why ("cannot be opened: No such file or
// directory", "is a directory, not a file", ...), without the path.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of the file at `path`. Throws InputError when it cannot be read or holds more than
// `max_size` bytes.
std::vector<uint8_t> read_input_file(const std::string& path, size_t max_size);

} // namespace formats
