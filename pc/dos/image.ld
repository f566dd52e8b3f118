/* One flat real-mode image, loaded by DOS at offset 0100h of the program segment:
   the entry jump over the settings block, the settings block (SETTINGS_SIZE bytes, written
   by the builders; zeros here), the start-up code, then code, read-only data, data and
   zeroed data, all inside the image. Whatever a builder attaches (a document) follows. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(dos_start)

SECTIONS {
  .image 0x0100 : {
    FILL(0)
    BYTE(0xE9) SHORT(dos_start - 0x0103)
    . = 0x0003 + SETTINGS_SIZE;
    KEEP(*(.text.start))
    *(.text .text.*)
    *(.rodata .rodata.*)
    *(.data .data.*)
    *(.bss .bss.* COMMON)
  }
  image_end = .;
  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}

ASSERT(dos_start == 0x0103 + SETTINGS_SIZE, "the start-up code must follow the settings block")
ASSERT(image_end <= 0xFF00, "the image must end within its segment")
