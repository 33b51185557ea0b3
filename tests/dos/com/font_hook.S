// FONTTSR.COM's resident part: video service 11h function 30h for font 03h
// (the 8 x 8 font) answers with FontCopy; every other call goes on to the
// handler that was there before.
        .code16
        .section .text.font_hook, "ax"
        .globl FontHook
FontHook:
        cmpw $0x1130, %ax
        jne 1f
        cmpb $0x03, %bh
        jne 1f
        pushw %cs
        popw %es
        movw $FontCopy, %bp
        movw $8, %cx            // bytes per character
        movb $24, %dl           // rows on screen - 1
        iret
1:
        ljmp *%cs:OldVideoService

        .section .data.font_hook, "aw"
        .globl OldVideoService
OldVideoService:
        .word 0, 0              // offset, segment

        .section .bss.font_hook, "aw", @nobits
        .globl FontCopy
FontCopy:
        .skip 2048

        .section .note.GNU-stack, "", @progbits
