// The program's own interrupt handlers in real mode (pc::handler_address). A vector leads to one
// of a few entry slots, each of which pushes its number and jumps to the common entry. The entry saves the interrupted
// code's registers, all 32 bits of them and its data segments, in a frame on the stack it came
// in on (pc::InterruptFrame gives the layout), points DS and ES at the program segment and
// calls the slot's handler. The handler's answer chooses the way out: IRET with the frame's
// registers, or on into the address it names, with the frame's registers and the interrupt's IP,
// CS and FLAGS still on the stack, as a far jump to a saved vector leaves them.
//
// Only the images of programs that install handlers link this file.
#include <stdint.h>

#include "pc/pc.h"

namespace pc {
namespace {

constexpr uint16_t slot_count = 4;
constexpr uint16_t slot_size = 4; // PUSH imm8 and JMP short
[[gnu::aligned(2)]] InterruptHandler slot_handlers[slot_count]; // not padded to 16 bytes

} // namespace

// The entry also keeps the binding's register block on the stack while the handler runs, so that
// the handler's own calls leave it as the interrupted code had it.
//
// The frame, from its start up: EDI ESI EBP ESP EBX EDX ECX EAX (pushal), FS DS ES,
// two words that with the slot's number above them take an IRET frame for the way on,
// then IP CS FLAGS of the interrupt: InterruptFrame's offsets. The way on is an IRET into the
// next routine with the interrupted code's flags as INT leaves them (a far return would do,
// but the emulator of the x86 engine mistakes its target).
extern "C" __attribute__((naked)) void interrupt_slots() {
    asm(R"(
        pushw $0
        jmp interrupt_entry
        pushw $1
        jmp interrupt_entry
        pushw $2
        jmp interrupt_entry
        pushw $3
    interrupt_entry:
        pushw %ax
        pushw %ax
        pushw %es
        pushw %ds
        pushw %fs
        pushal
        movw %cs, %ax
        movw %ax, %ds
        movw %ax, %es
        cld
        pushw intcall_registers+12      # the register block, as the interrupted code has it
        pushw intcall_registers+10
        pushw intcall_registers+8
        pushw intcall_registers+6
        pushw intcall_registers+4
        pushw intcall_registers+2
        pushw intcall_registers
        movw %ss, %ax
        movzwl %ax, %eax
        movzwl %sp, %edx
        addl $14, %edx                  # the frame
        movzwl 56(%esp), %ecx
        calll interrupt_dispatch
        popw intcall_registers
        popw intcall_registers+2
        popw intcall_registers+4
        popw intcall_registers+6
        popw intcall_registers+8
        popw intcall_registers+10
        popw intcall_registers+12
        testl %eax, %eax
        jz 1f
        roll $16, %eax                  # offset, then segment, as IRET takes them
        movl %eax, 38(%esp)
        movw 48(%esp), %ax
        andw $0xFCFF, %ax               # interrupts and single steps off, as INT leaves them
        movw %ax, 42(%esp)
        popal
        popw %fs
        popw %ds
        popw %es
        iretw
    1:  popal
        popw %fs
        popw %ds
        popw %es
        addw $6, %sp
        iretw
    )");
}

static uint16_t slots_start() { return uint16_t(reinterpret_cast<uintptr_t>(&interrupt_slots)); }

// Called by the entry with the frame's place and the slot's number. The handler runs on the
// stack it came in on, whatever its segment: nothing here takes the address of a local.
extern "C" __attribute__((used, noinline, regparm(3))) FarAddress interrupt_dispatch(uint16_t segment, uint16_t offset,
                                                                                     uint16_t slot) {
    return slot_handlers[slot](InterruptFrame{segment, offset});
}

// The slots serve the handlers in the order in which the program names them; four are enough
// for the programs of this system.
FarAddress handler_address(InterruptHandler handler) {
    uint16_t slot = 0;
    while (slot + 1 < slot_count && slot_handlers[slot] != handler && slot_handlers[slot] != nullptr) ++slot;
    slot_handlers[slot] = handler;
    return {program_segment(), uint16_t(slots_start() + slot * slot_size)};
}

void enable_interrupts() { asm volatile("sti"); }

} // namespace pc
