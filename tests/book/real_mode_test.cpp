// The book file's own real-mode code on the x86 engine, beyond what the scenarios compare with
// the native engine: the stack it needs fits the room that the builder keeps for it.
#include "tests/book/scenario.h"

#include "machine/program_file.h"

namespace book_test {
namespace {

// The deepest paths of the reader: the print dialog, a printout whose printer fails into the
// error box and is retried, and the quit box.
TEST(RealModeReader, TheStackStaysWithinTheRoomTheBuilderKeeps) {
    const Bytes file = build_book(book_source({30, 3}, "@ask_before_quit yes\n"));
    const uint32_t used = stack_taken_on_x86(file, "", "Down P C Enter R Esc Y", 4);
    EXPECT_LE(used, machine::stack_reserve) << "the reader's stack took " << used << " bytes";
    RecordProperty("stack_bytes", int(used));
}

} // namespace
} // namespace book_test
