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

#include "start_tail.inc"

        .section .note.GNU-stack, "", @progbits
