/* A .COM program: one 64 KiB segment; the file is loaded at 100h behind the
   PSP. Code, data, bss and the stack must all fit into the segment. */
OUTPUT_FORMAT(binary)
OUTPUT_ARCH(i386)
ENTRY(_start)

/* The stack grows down from here; SP stays clear of the word at FFFEh. */
__stack_top = 0xFFFC;
/* Room kept free below the stack top when the link checks the size. */
__stack_reserve = 2048;

SECTIONS
{
  . = 0x100;
  .text : {
    KEEP(*(.com_start))
    *(.text .text.*)
  }
  .rodata : {
    *(.com_start_data)
    *(.rodata .rodata.*)
  }
  .data : {
    *(.data .data.*)
  }
  /* Constructors are not run: the program's tables are all constant-built. */
  .init_array : {
    *(.init_array .init_array.* .ctors .ctors.*)
  }
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    __bss_end = .;
  }
  /DISCARD/ : {
    *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.fini_array*) *(.dtors*)
  }
}

ASSERT(SIZEOF(.init_array) == 0,
  "COM program: a static object needs a constructor; the start-up runs none")
ASSERT(__bss_end + __stack_reserve <= __stack_top,
  "COM program: code, data, bss and a 2 KiB stack do not fit into one 64 KiB segment")
