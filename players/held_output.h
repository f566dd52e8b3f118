// Output held back while the terminal shows a program: a file in memory that a print command
// writes its standard output or error to, read out once the terminal is given back.
#pragma once
#include <string>

namespace players {

class HeldOutput {
public:
    HeldOutput(); // when no file can be made, fd() is -1: the writer's output goes where it would
    ~HeldOutput();
    HeldOutput(const HeldOutput&) = delete;
    HeldOutput& operator=(const HeldOutput&) = delete;

    int fd() const { return fd_; }
    std::string text() const; // everything written to it so far

private:
    int fd_ = -1;
};

} // namespace players
