/*
 * Picks the engine for a loaded book: the x86 emulator runs the file's own code, otherwise the
 * reader runs natively.
 */
#include "players/book_engine.h"

#include "book/reader.h"
#include "machine/x86_engine.h"
#include "pc/host/native_run.h"

namespace players {

machine::RunEnd run_book(machine::Machine& machine, Engine engine) {
    if (engine == Engine::x86) return machine::run_x86(machine);
    return pc::host::run_native(machine, book::start_book);
}

} // namespace players
