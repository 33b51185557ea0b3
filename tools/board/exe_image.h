// BBSAD.EXE from its prebuilt program image (dos/exe_image.ld): the same
// layout record as the .COM's image, whose room holds the tables alone. The
// .EXE is an MZ header, the program and its tables, and the picture block
// after them at a paragraph; the start-up moves the block to a segment of
// its own, so it may have the block's whole 65,535 bytes.
//
// The header has DOS enter at PSP:0100h with CS = DS = ES = the PSP, as in a
// .COM (initial CS FFF0h: the load module begins 10h paragraphs past the
// PSP), and a stack of 256 bytes above the block's segment until the
// start-up sets its own; the memory it asks for reaches that far.
#pragma once

#include "tools/board/board.h"
#include "tools/board/com_image.h"
#include "tools/common/problem.h"

namespace tools {

inline constexpr const char* ExeImageName = "bbsad-exe.image";
inline constexpr size_t ExeHeaderBytes = 32;

// The .EXE; a board whose tables do not fit, or whose block is over the
// block's limit, is refused with the sizes in bytes.
Result<Bytes> PlaceBoardInExeImage(const ComImage& image, const Board& board);

}  // namespace tools
