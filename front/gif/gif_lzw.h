// The LZW coding of a GIF picture's colour indices: the minimum code size
// byte, the codes in sub-blocks of up to 255 bytes, and the empty block
// that ends them.
//
// Dots that the picture may leave as they are ("free" dots: the canvas
// already shows their colour) can be coded either as their own index or as
// the transparent one: each code is the longest string of the table that
// the dots can be read as.
//
// The table may be cleared as soon as it is full (what every coder does),
// or kept full and cleared only once its codes cover clearly fewer dots a
// bit than they did while it filled up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace front {

enum class LzwClearing { WhenFull, WhenWorse };

struct LzwDots {
  const uint8_t* indices = nullptr;  // each below 1 << minimumCodeSize
  // Null, or one flag a dot: nonzero where `transparent` shows it as well.
  const uint8_t* free = nullptr;
  size_t count = 0;
  int minimumCodeSize = 8;  // 2 to 8
  // How many indices there are (indices and the transparent one below it);
  // 0: 1 << minimumCodeSize.
  unsigned symbols = 0;
  int transparent = -1;     // the transparent index, when `free` is given
};

class LzwCoder {
 public:
  LzwCoder();
  // Appends the coded dots to `out`.
  void Code(const LzwDots& dots, LzwClearing clearing, std::vector<uint8_t>& out);

 private:
  template <bool WithFree>
  void Code(const LzwDots& dots, LzwClearing clearing, std::vector<uint8_t>& out);

  // child_[code * roots + index]: the code of the string `code` + `index`,
  // 0 for none (no string's code is 0: codes from 0 are the roots).
  std::vector<uint16_t> child_;
  // The string that each code from the first free one extends, and by what.
  std::vector<uint32_t> madeAt_;
};

}  // namespace front
