// How the book player runs a book file that the machine has loaded: the engine that executes
// the reader.
#pragma once
#include "machine/machine.h"

namespace players {

enum class Engine {
    native, // the reader's program code compiled for the host, on the machine's data
};

// Runs the book loaded on `machine` until the run ends.
machine::RunEnd run_book(machine::Machine& machine, Engine engine);

} // namespace players
