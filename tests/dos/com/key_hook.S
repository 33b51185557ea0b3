// KEYTSR.COM's resident part: keyboard service 01h (is a key waiting?)
// counts its calls down from PollsLeft; the call that reaches 0 first stores
// a space-bar keystroke (service 05h of the handler that was there before),
// so that exactly that poll finds it. Every call goes on to that handler.
        .code16
        .section .text.key_hook, "ax"
        .globl KeyHook
KeyHook:
        cmpb $0x01, %ah
        jne 1f
        cmpw $0, %cs:PollsLeft
        je 1f
        decw %cs:PollsLeft
        jnz 1f
        pushw %ax
        pushw %cx
        movw $0x0500, %ax
        movw $0x3920, %cx       // scan code 39h, ASCII 20h
        pushfw
        lcall *%cs:OldKeyboardService
        popw %cx
        popw %ax
1:
        ljmp *%cs:OldKeyboardService

        .section .data.key_hook, "aw"
        .globl OldKeyboardService
OldKeyboardService:
        .word 0, 0              // offset, segment
        .globl PollsLeft
PollsLeft:
        .word 0

        .section .note.GNU-stack, "", @progbits
