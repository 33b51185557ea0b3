// The .COM start-up. DOS enters at 100h with CS = DS = ES = SS and all free
// memory given to the program; the whole program lives in this one segment.
        .code16
        .section .com_start, "ax"
        .globl _start
_start:
        cld
        // The segment must reach a full 64 KiB: PSP offset 02h holds the
        // paragraph just past the memory that DOS gave the program.
        movw 0x02, %ax
        movw %cs, %bx
        subw %bx, %ax
        cmpw $0x1000, %ax
        jb not_enough_memory

        // The stack at the top of the segment, upper half of ESP zero: the
        // compiled code addresses the stack through ESP.
        cli
        movl $__stack_top, %esp
        sti

        // Zero .bss, which is not part of the file.
        movw $__bss_start, %di
        movw $__bss_end, %cx
        subw %di, %cx
        xorb %al, %al
        rep stosb

        calll ComMain
        // ComMain does not return; if it did, end the program.
        movw $0x4C00, %ax
        int $0x21

not_enough_memory:
        movb $0x09, %ah
        movw $memory_message, %dx
        int $0x21
        movw $0x4C01, %ax
        int $0x21

        .section .com_start_data, "a"
memory_message:
        .ascii "Not enough memory for this program\r\n$"

        .section .note.GNU-stack, "", @progbits
