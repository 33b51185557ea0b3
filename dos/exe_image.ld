/* The program image of BBSAD.EXE: the program linked once with no content,
   as BBSAD.COM's image (dos/program_image.ld) but for the picture block,
   which bbsad-brand places after the tables, at a paragraph, and the
   start-up (dos/exe_start.S) moves to a segment of its own (the program
   segment + 1000h). The program segment, from 100h behind the PSP:

     100h            code, read-only data, data
     content region  the end screen, the text pages, the iCE setting, what
                     the end screen loads (always 0: a .EXE carries no
                     palette or font of its own) and
                     the picture block's size; the block follows them in the
                     file (at PictureBlock); in the image only the layout
                     record below
     (gap)
     .bss            placed as high as it goes, below the stack reserve
     stack           grows down from FFFCh

   The image file ends with the layout record, the same as the .COM's: its
   room is for the tables alone. bbsad-brand writes the tables over it, the
   block after them and the .EXE header before it. */
OUTPUT_FORMAT(binary)
OUTPUT_ARCH(i386)
ENTRY(_start)

/* The stack grows down from here; SP stays clear of the word at FFFEh. */
__stack_top = 0xFFFC;
/* Room kept free below the stack top, between it and the bss. */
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
  .content ALIGN(16) : {
    __content_start = .;
    EndScreen = .;
    TextPages = EndScreen + 4000;
    EndScreenIceColours = TextPages + 840;
    EndScreenLoads = EndScreenIceColours + 1;
    PictureBlockSize = ALIGN(EndScreenIceColours + 1, 2);
    PictureBlock = ALIGN(PictureBlockSize + 2, 16);
    /* The layout record, 28 bytes, all words little-endian: "BBSADCON",
       version 1, the region's address, its room (up to the bss), the offset
       of each table in the region, the bss size and the stack reserve. */
    BYTE(0x42) BYTE(0x42) BYTE(0x53) BYTE(0x41) BYTE(0x44) BYTE(0x43) BYTE(0x4F) BYTE(0x4E)
    SHORT(1)
    SHORT(__content_start)
    SHORT(__bss_start - __content_start)
    SHORT(EndScreen - __content_start)
    SHORT(TextPages - __content_start)
    SHORT(EndScreenIceColours - __content_start)
    SHORT(PictureBlockSize - __content_start)
    SHORT(PictureBlock - __content_start)
    SHORT(__bss_end - __bss_start)
    SHORT(__stack_reserve)
    __content_record_end = .;
  }
  .bss ((__stack_top - __stack_reserve - SIZEOF(.bss)) & ~0xF) (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    __bss_end = .;
  }
  /DISCARD/ : {
    *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.fini_array*) *(.dtors*)
  }
}

/* The block's paragraph in the segment, for the start-up to move it from. */
__picture_paragraph = PictureBlock >> 4;

ASSERT(SIZEOF(.init_array) == 0,
  "COM program: a static object needs a constructor; the start-up runs none")
ASSERT(SIZEOF(.bss) + __stack_reserve <= __stack_top && __content_record_end <= __bss_start,
  "COM program: code, data, bss and a 2 KiB stack do not fit into one 64 KiB segment")
