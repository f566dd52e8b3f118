// Standard output whose failure is known: an output stream written straight to a descriptor,
// without a buffer of its own, that keeps the first error a write met. A program that prints
// its usage, a screen or a command's held output there ends with a message and its own status
// when the text did not arrive (a full disk, a closed descriptor), not with success.
#pragma once
#include <ostream>
#include <streambuf>
#include <string_view>

namespace formats {

class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd) : fd_(fd) {}
    int error() const { return error_; }

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* text, std::streamsize size) override;

private:
    int fd_;
    int error_ = 0;
};

class StandardOutput : public std::ostream {
public:
    explicit StandardOutput(int fd = 1) : std::ostream(&buffer_), buffer_(fd) {}
    // 0 while every write arrived; else the system's error number of the first that failed.
    int error() const { return buffer_.error(); }
    // When a write failed: says so on `err` ("NAME: standard output could not be written:
    // REASON") and gives back true.
    bool report_failure(std::string_view program, std::ostream& err) const;

private:
    DescriptorBuffer buffer_;
};

} // namespace formats
