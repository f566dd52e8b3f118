#include "pc/dos/intcall.h"

#include <stddef.h>

#include "pc/pc.h"

namespace pc::dos {

static_assert(offsetof(IntRegs, ds) == 8 && offsetof(IntRegs, es) == 10 &&
                  offsetof(IntRegs, flags) == 12,
              "intcall reads and writes the block at these offsets");

// The call goes through the vector table as INT does: FLAGS pushed, interrupts off, a far call
// to the vector, and the service's IRET returns. EBX, ESI, EDI and EBP come back unchanged; DS
// and ES come back as the program segment (CS), where the program code and its handlers keep
// them. The compiler must neither inline this nor reason about its body. It returns with a plain
// `ret`, which the images' assembler makes 16-bit along with the calls to it (it reads nothing
// above its return address).
__attribute__((naked, noipa, regparm(3))) void intcall(uint32_t /*number_and_ax: EAX*/) {
    asm(R"(
        pushl %ebp
        pushl %edi
        pushl %esi
        pushl %ebx
        xorw %bx, %bx
        movw %bx, %fs
        movl %eax, %ebx
        shrl $14, %ebx
        andb $0xFC, %bl             # 4 x the number: the vector's place
        pushl %fs:(%bx)             # the vector: offset, then segment
        movw $intcall_registers, %si
        movw 2(%si), %bx
        movw 4(%si), %cx
        movw 6(%si), %dx
        movw 10(%si), %es
        movw 8(%si), %ds
        pushfw
        cli
        lcallw *2(%esp)
        pushfw
        pushw %ds
        pushw %cs                   # the program segment, which holds the block
        popw %ds
        movw $intcall_registers, %si
        movw %ax, 0(%si)
        movw %bx, 2(%si)
        movw %cx, 4(%si)
        movw %dx, 6(%si)
        popw 8(%si)
        movw %es, 10(%si)
        popw 12(%si)
        pushw %ds
        popw %es
        popl %eax                   # the vector
        popl %ebx
        popl %esi
        popl %edi
        popl %ebp
        ret
    )");
}

__attribute__((used)) IntRegs regs;

} // namespace pc::dos
