// The .EXE start-up. The header (written by bbsad-brand) has DOS enter at
// PSP:0100h, CS = DS = ES = the PSP, as a .COM is entered, with a small
// stack above the picture block's own segment. The load module is the
// program as in the .COM, its tables, and the picture block after them;
// the block is first moved up to its own segment, PSP + 1000h, then the
// program runs in its 64 KiB segment as the .COM does.
        .code16
        .section .com_start, "ax"
        .globl _start
_start:
        cld
        // Memory must reach the block's segment and the block: PSP offset
        // 02h holds the paragraph just past what DOS gave the program.
        movw PictureBlockSize, %cx
        movw %cx, %ax
        shrw $4, %ax
        incw %ax
        movw %cs, %bx
        addw $0x1000, %bx
        addw %ax, %bx
        cmpw %bx, 0x02
        jb not_enough_memory

        // The block, from behind the tables to PictureSegment:0000h. The
        // target lies above the source, so the copy runs backwards.
        movw %cs, %ax
        addw $__picture_paragraph, %ax
        movw %ax, %ds
        movw %cs, %ax
        addw $0x1000, %ax
        movw %ax, %es
        jcxz moved
        movw %cx, %si
        decw %si
        movw %si, %di
        std
        rep movsb
        cld
moved:
        movw %cs, %ax
        movw %ax, %ds
        movw %ax, %es

        // The stack at the top of the program's segment, upper half of ESP
        // zero: the compiled code addresses the stack through ESP.
        cli
        movw %ax, %ss
        movl $__stack_top, %esp
        sti

        movw %cs, %ax
        addw $0x1000, %ax
        movw %ax, PictureSegment

#include "start_tail.inc"

        .data
        .balign 2
        .globl PictureSegment
PictureSegment:
        .word 0

        .section .note.GNU-stack, "", @progbits
