// How the book player runs a book file that the machine has loaded: the engine that executes
// the reader.
#pragma once
#include "machine/machine.h"

namespace players {

enum class Engine {
    native, // the reader's program code compiled for the host, on the file's settings and document
    x86,    // the file's own real-mode code under the CPU emulator
};

// Runs the book loaded on `machine` until the run ends. On the x86 engine a fault of the
// file's code (an invalid instruction, a processor exception, a loop that gets nowhere) ends
// the run with a fault. Throws std::runtime_error when the engine cannot start.
machine::RunEnd run_book(machine::Machine& machine, Engine engine);

} // namespace players
