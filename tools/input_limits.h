// The largest input each content tool reads. Past these sizes no input can
// make a block the show takes, so a larger file is refused before it is read
// and no tool's memory grows with what it is given.
#pragma once

#include <cstddef>

namespace tools {

// No content block is larger than 64 KiB (the picture block, the largest),
// so neither is a file worth embedding.
inline constexpr size_t LargestEmbeddedFile = 64 * 1024;
// 21 lines of at most 40 characters, with room for any spacing around them.
inline constexpr size_t LargestPagesFile = 64 * 1024;
// A .BIN or .ANS, tall or wide art and SAUCE comments included: 500 times
// the 4,000 bytes of the screen.
inline constexpr size_t LargestEndScreenFile = 2 * 1024 * 1024;
// A logo as paint programs save it, metadata included.
inline constexpr size_t LargestLogoFile = 16 * 1024 * 1024;

}  // namespace tools
