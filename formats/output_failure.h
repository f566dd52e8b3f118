// The error of an output file that cannot be written: "cannot write PATH: REASON", with the
// system's reason last and, where it helps, what it concerns before it.
#pragma once
#include <cstring>
#include <stdexcept>
#include <string>

namespace formats {

[[noreturn]] inline void output_failure(const std::string& what, const std::string& path, int error,
                                        const std::string& concerning = "") {
    throw std::runtime_error("cannot " + what + " " + path + ": " + (concerning.empty() ? "" : concerning + ": ") +
                             std::strerror(error));
}

} // namespace formats
