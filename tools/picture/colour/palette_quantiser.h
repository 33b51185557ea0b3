// Chooses at most N colours for a picture: median cut in Oklab (the box with
// the largest squared error is split where the error of the two halves is
// least), refined by k-means, each colour rounded to 6 bits at the end.
#pragma once

#include <vector>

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

// At most `colours` distinct 6-bit colours (fewer if the picture has fewer);
// none if the picture has no opaque pixel.
std::vector<SixBitColour> QuantisePalette(const std::vector<ColourSample>& samples, int colours);

}  // namespace tools
