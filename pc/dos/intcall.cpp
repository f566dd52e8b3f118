#include "pc/dos/intcall.h"

#include <stddef.h>

#include "pc/pc.h"

namespace pc::dos {

static_assert(offsetof(IntRegs, ds) == 8 && offsetof(IntRegs, es) == 10 &&
                  offsetof(IntRegs, flags) == 12,
              "intcall reads and writes the block at these offsets");

// The call goes through the vector table as INT does: FLAGS pushed, interrupts off, a far call
// to the vector, and the service's IRET returns. SI, DI, BP, DS and ES come back unchanged.
// The compiler must neither inline this nor reason about its body.
__attribute__((naked, noipa, regparm(3))) void intcall(uint8_t /*number: AL*/, IntRegs& /*regs: EDX*/) {
    asm(R"(
        pushl %ebp
        pushl %edi
        pushl %esi
        pushl %ebx
        pushw %ds
        pushw %es
        pushl %edx                  # the block
        xorw %cx, %cx
        movw %cx, %fs
        movzbl %al, %eax
        pushl %fs:(,%eax,4)         # the vector: offset, then segment
        movl %edx, %esi
        movw 0(%esi), %ax
        movw 2(%esi), %bx
        movw 4(%esi), %cx
        movw 6(%esi), %dx
        movw 10(%esi), %es
        movw 8(%esi), %ds
        pushfw
        cli
        lcallw *2(%esp)
        pushfw
        pushw %ds                   # stack: DS, FLAGS, vector, block, caller's ES and DS
        movw 14(%esp), %si
        movw %si, %ds
        movl 8(%esp), %esi
        movw %ax, 0(%esi)
        movw %bx, 2(%esi)
        movw %cx, 4(%esi)
        movw %dx, 6(%esi)
        popw 8(%esi)
        movw %es, 10(%esi)
        popw 12(%esi)
        addl $8, %esp
        popw %es
        popw %ds
        popl %ebx
        popl %esi
        popl %edi
        popl %ebp
        retl
    )");
}

__attribute__((used)) IntRegs regs;

__attribute__((noinline)) void call(uint8_t number) { intcall(number, regs); }

} // namespace pc::dos
