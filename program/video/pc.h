// The services the program asks of the PC beneath it: port I/O, far memory
// (the A000h and B800h windows and the font), BIOS video (10h), keyboard
// (16h) and DOS (21h). The program reaches the machine through nothing else.
//
// Two implementations exist: the software PC of the host build, and the
// real machine, whose build defines the port and memory services inline
// and brings them into every file itself. This header is freestanding.
#pragma once

#include <stdint.h>

namespace pc {

// A real-mode segment:offset address.
struct FarAddress {
  uint16_t segment;
  uint16_t offset;
};

// Ports.
uint8_t InByte(uint16_t port);
void OutByte(uint16_t port, uint8_t value);
// Low byte to port, high byte to port + 1, in one 16-bit output.
void OutWord(uint16_t port, uint16_t value);
// A string output (rep outsb): count bytes to one port, no pause between.
void OutString(uint16_t port, const uint8_t* bytes, uint16_t count);

// The interrupt flag (cli / sti).
void DisableInterrupts();
void EnableInterrupts();

// Far memory. Offsets wrap within the segment.
uint8_t ReadByte(uint16_t segment, uint16_t offset);
void WriteByte(uint16_t segment, uint16_t offset, uint8_t value);
// A 16-bit store: low byte at offset, high byte at offset + 1.
void WriteWord(uint16_t segment, uint16_t offset, uint16_t value);
// A block fill (rep stosb) of count bytes.
void FillBytes(uint16_t segment, uint16_t offset, uint8_t value, uint16_t count);
// A block copy (rep movsb) of count bytes from the program's own data.
void CopyBytes(uint16_t segment, uint16_t offset, const uint8_t* source, uint16_t count);
// A run of byte writes into one segment, as a blit makes them: the segment
// is set once, and each write then names only its offset. It holds until
// the next SetFarSegment; the other far services leave it alone, but a BIOS
// or DOS service may not (so a run calls none).
void SetFarSegment(uint16_t segment);
void WriteFarByte(uint16_t offset, uint8_t value);
// Two bytes of a run in one 16-bit store: first at offset, second at
// offset + 1.
void WriteFarPair(uint16_t offset, uint8_t first, uint8_t second);
// The same at base + displacement (wrapping within the segment), for a blit
// that writes at fixed distances from one base: where the displacement is a
// constant, the real machine folds it into the store's address.
void WriteFarPairAt(uint16_t base, uint16_t displacement, uint8_t first, uint8_t second);

// BIOS video service 00h: set a video mode (top bit clear: memory is cleared).
void SetVideoMode(uint8_t mode);
// BIOS video service 10h, function 03h: what attribute bit 7 does in text
// mode (BL = 00h: a bright background; 01h: blink), through the Attribute
// Controller's blink enable (Mode Control, index 10h, bit 3).
void SetBlinkEnable(uint8_t blink);
// BIOS video service 10h, function 02h: set all palette registers, the 16
// of the Attribute Controller (00h..0Fh) and the overscan register (11h),
// from a 17-byte table.
void SetAllPaletteRegisters(const uint8_t* table);
// BIOS video service 10h, function 12h: set a block of DAC registers,
// `count` entries from `first` on, from a table of red, green and blue
// (0..63) each.
void SetBlockOfDacRegisters(uint16_t first, uint16_t count, const uint8_t* table);
// BIOS video service 11h, function 10h: load a user font in text mode and
// recalculate the rows: `count` glyphs of `bytesPerGlyph` lines from
// character `first` on into font block `block` (plane 2); the CRTC's
// Maximum Scan Line and cursor lines follow the height (16 lines keep the
// 25 rows of mode 03h).
void LoadUserFont(const uint8_t* table, uint16_t count, uint16_t first, uint8_t block, uint8_t bytesPerGlyph);
// BIOS video service 11h, function 30h: the address of a ROM font
// (03h: the 8 x 8 font, characters 00h..7Fh).
FarAddress GetFontAddress(uint8_t font);

// Keyboard service 01h: is a keystroke waiting? It stays queued.
bool KeyWaiting();
// Keyboard service 00h: take the next keystroke (scan code high, ASCII low).
uint16_t ReadKey();

// DOS service 02h: write one character to standard output.
void WriteCharacter(uint8_t character);
// DOS service 4Ch: end the program.
[[noreturn]] void Terminate(uint8_t exitCode);

}  // namespace pc
