// The GIF's global colour table, chosen once the show's colours have
// settled: at the first picture that shows the same colours as the
// SteadyPictures - 1 before it, more than one (not a fade, not a black
// start; entries may have moved), or at the latest at the HeldPictures-th
// or once the pictures held come to HeldBytes. It holds
// the colours that picture's dots show, one entry each in the order of their
// first palette entry, then the rest of its palette; later pictures whose
// colours sit in its first entries need no table of their own. The pictures
// before it bring their own tables: the header that carries it, and they,
// are written once it is chosen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "front/gif/gif_picture_coder.h"

namespace front {

class GifGlobalTable {
 public:
  static constexpr size_t SteadyPictures = 8;
  static constexpr size_t HeldPictures = 256;
  static constexpr size_t HeldBytes = size_t(16) << 20;

  // Offers the next picture in order (size dots of indices into `colours`);
  // true when the table is chosen with it.
  bool Offer(const uint8_t* dots, size_t size, const GifColours& colours);
  // Chooses the colours of the last picture offered (none: black).
  void ChooseNow();

  bool chosen() const { return chosen_; }
  const GifColours& table() const { return table_; }

 private:
  void ChooseFrom(const uint8_t* dots, size_t size, const GifColours& colours);

  bool chosen_ = false;
  size_t offered_ = 0;
  size_t steady_ = 0;  // pictures in a row showing the colours of the one before
  GifColours last_{};
  std::vector<uint32_t> lastShown_;  // the last picture's colours, sorted
  GifColours table_{};
};

}  // namespace front
