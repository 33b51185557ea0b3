// Logos cut short (a download that stopped), told apart before the page's
// decoder sees them, so that the page refuses them with the host's words
// and takes the ones the host takes: the host reads a JPEG to its end
// marker and refuses one cut anywhere before it; it reads a PNG's chunks
// only as far as its rows need them, so a PNG whose chunks are whole but
// whose IEND is missing is read, and one cut inside a chunk ends early; it
// reads a GIF up to the end of its first picture.
#pragma once

#include "tools/common/problem.h"

namespace workshop {

// Whether a JPEG's segments and scan data end before its end marker (FFD9h).
bool JpegEndsBeforeItsEnd(const tools::Bytes& file);

enum class PngEnd {
  Whole,         // its chunks up to IEND are all there
  CutAtChunk,    // whole chunks, no IEND
  CutInChunk,    // the last chunk is cut short
};
PngEnd PngEndOf(const tools::Bytes& file);

// The file with an IEND chunk after its last whole chunk.
tools::Bytes WithPngEnd(tools::Bytes file);

enum class GifEnd {
  Picture,    // its first picture is all there
  Cut,        // the file ends before its first picture does
  NoPicture,  // its trailer comes before any picture
  Unknown,    // a block that is no GIF block: the decoder says what it is
};
GifEnd GifEndOf(const tools::Bytes& file);

}  // namespace workshop
