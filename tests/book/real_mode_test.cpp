// The book file's own real-mode code on the x86 engine, beyond what the scenarios compare with
// the native engine: the stack it needs fits the room that the builder keeps for it.
#include "tests/book/scenario.h"

#include "machine/program_file.h"

namespace book_test {
namespace {

constexpr uint8_t untouched = 0xA5;

// The deepest paths of the reader: the print dialog, a printout whose printer fails into the
// error box and is retried, and the quit box.
TEST(RealModeReader, TheStackStaysWithinTheRoomTheBuilderKeeps) {
    const Bytes file = build_book(book_source({30, 3}, "@ask_before_quit yes\n"));
    machine::Machine pc;
    pc.load(file, "");
    const uint16_t segment = pc.program_segment();
    const uint32_t image_end = machine::load_offset + file.size() - machine::program_header_size;
    for (uint32_t at = image_end; at < 0x10000; ++at) pc.write8(segment, uint16_t(at), untouched);
    pc.port(machine::PortId::lpt1).set_fault(machine::PortFault::timeout, 4);
    machine::KeyScript keys("Down P C Enter R Esc Y");
    pc.set_key_source(&keys);

    ASSERT_EQ(players::run_program(pc, players::book_program(), players::Engine::x86), machine::RunEnd::terminated) << pc.fault_message();
    EXPECT_FALSE(pc.port(machine::PortId::lpt1).bytes().empty());
    uint32_t lowest = image_end;
    while (lowest < 0x10000 && pc.read8(segment, uint16_t(lowest)) == untouched) ++lowest;
    const uint32_t used = 0x10000 - lowest;
    EXPECT_LE(used, machine::stack_reserve) << "the reader's stack took " << used << " bytes";
    RecordProperty("stack_bytes", int(used));
}

} // namespace
} // namespace book_test
