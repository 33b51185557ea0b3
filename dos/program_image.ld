/* The program image of BBSAD.COM: the program linked once with no content.
   One 64 KiB segment, the file loaded at 100h behind the PSP:

     100h            code, read-only data, data
     content region  the end screen, the text pages, the iCE setting, what
                     the end screen loads (the byte after it), the picture
                     block's size and the picture block, in that order, and
                     the end screen's own palette and font after the block
                     when it has them; in the image only the layout record
                     below
     (gap)
     .bss            placed as high as it goes, below the stack reserve
     stack           grows down from FFFCh

   The image file ends with the layout record. bbsad-brand writes the blocks
   over it at the offsets it gives and checks that they fit the room, so the
   link never depends on the content. */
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
  .content ALIGN(2) : {
    __content_start = .;
    EndScreen = .;
    TextPages = EndScreen + 4000;
    EndScreenIceColours = TextPages + 840;
    EndScreenLoads = EndScreenIceColours + 1;
    PictureBlockSize = ALIGN(EndScreenIceColours + 1, 2);
    PictureBlock = PictureBlockSize + 2;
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

ASSERT(SIZEOF(.init_array) == 0,
  "COM program: a static object needs a constructor; the start-up runs none")
ASSERT(SIZEOF(.bss) + __stack_reserve <= __stack_top && __content_record_end <= __bss_start,
  "COM program: code, data, bss and a 2 KiB stack do not fit into one 64 KiB segment")
