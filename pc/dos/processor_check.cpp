// The processor check at the start of every program file. The compiled code needs an 80386
// (32-bit operand prefixes, FS); on an 8088, 8086 or 80286 it would run wild. This routine is
// written so that an 8086 runs it: on an older processor it writes a one-line message with
// DOS function 09h and ends the program with exit code 1; on an 80386 or later it returns with
// every register and the flags as they were.
//
// check_processor is a near routine: the start-up code of an image calls it with `callw` (a
// 16-bit call, which an 8086 knows) before any 32-bit instruction. DS must be the program
// segment, as DOS leaves it at the entry.
extern "C" __attribute__((naked, used)) void check_processor() {
    asm(R"(
        pushw %ax
        pushfw
        pushfw                      # an 8086 or 8088 keeps FLAGS bits 12-15 set
        popw %ax
        andw $0x0FFF, %ax
        pushw %ax
        popfw
        pushfw
        popw %ax
        andw $0xF000, %ax
        cmpw $0xF000, %ax
        je 1f
        movw $0x7000, %ax           # an 80286 in real mode keeps bits 12-14 (NT, IOPL) clear
        pushw %ax
        popfw
        pushfw
        popw %ax
        testw $0x7000, %ax
        jz 1f
        popfw
        popw %ax
        retw
    1:  movw $2f, %dx
        movb $0x09, %ah
        int $0x21
        movw $0x4C01, %ax
        int $0x21
    2:  .ascii "This publication needs an 80386 or later.\r\n$"
    )");
}
