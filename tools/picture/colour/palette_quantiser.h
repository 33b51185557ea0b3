// Chooses at most N colours for a picture: median cut in Oklab (the box with
// the largest squared error is split where the error of the two halves is
// least), refined by k-means, each colour rounded to 6 bits at the end.
#pragma once

#include <memory>
#include <vector>

#include "tools/picture/colour/mapping.h"
#include "tools/picture/colour/oklab.h"
#include "tools/picture/rgba_picture.h"
#include "tools/picture/colour/six_bit_colour.h"

namespace tools {

// The picture's opaque colours, gathered by their 6-bit colour: each sample
// is the mean (in Oklab) of the pixels that round to one 6-bit colour, and
// weighs their number.
struct ColourSample {
  Oklab lab;
  float weight = 0;
};

std::vector<ColourSample> GatherColours(const RgbaPicture& canvas);
// The same from the pixels' Oklab colours worked out before.
std::vector<ColourSample> GatherColours(const RgbaPicture& canvas, const PixelColours& pixels);

// At most `colours` distinct 6-bit colours (fewer if the picture has fewer);
// none if the picture has no opaque pixel.
std::vector<SixBitColour> QuantisePalette(const std::vector<ColourSample>& samples, int colours);

// QuantisePalette for one set of samples and many colour counts: the
// median cut splits its boxes in the same order whatever the count, so the
// splits are made once, as far as the largest count asked for, and the
// boxes of a smaller count are replayed from them.
class PaletteQuantiser {
 public:
  explicit PaletteQuantiser(std::vector<ColourSample> samples);
  ~PaletteQuantiser();
  PaletteQuantiser(const PaletteQuantiser&) = delete;
  PaletteQuantiser& operator=(const PaletteQuantiser&) = delete;

  const std::vector<ColourSample>& samples() const { return samples_; }
  // What QuantisePalette(samples(), colours) gives.
  std::vector<SixBitColour> Palette(int colours);

 private:
  struct MedianCut;

  std::vector<ColourSample> samples_;
  std::unique_ptr<MedianCut> cut_;
};

}  // namespace tools
