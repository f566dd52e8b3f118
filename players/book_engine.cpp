#include "players/book_engine.h"

#include "book/reader.h"
#include "pc/host/native_run.h"

namespace players {

machine::RunEnd run_book(machine::Machine& machine, Engine /*the native engine is the only one*/) {
    return pc::host::run_native(machine, book::start_book);
}

} // namespace players
