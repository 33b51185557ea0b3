/*
 * Maps opaque pixels to palette numbers, either by a direct nearest search in Oklab or with error
 * diffusion, and measures how far the result lies from the picture. Both ways search the palette
 * through one ColourSearch and store its index plus one, so that 0 stays free for transparent
 * pixels. Pixel colours and numbers are indexed as y * width + x, so they must belong to the
 * canvas they are passed with, and numbers only make sense with the palette they were made from.
 */
#include "tools/picture/colour/mapping.h"

#include <algorithm>
#include <cmath>

#include "tools/picture/colour/search.h"

namespace tools {
namespace {

// Carried error is capped (in linear light), so that a run of colours far
// outside the palette cannot pile up into streaks.
inline constexpr float LargestCarriedError = 0.25f;

std::vector<Oklab> OklabOfPalette(const std::vector<SixBitColour>& palette) {
  std::vector<Oklab> colours;
  for (const SixBitColour& colour : palette) {
    colours.push_back(OklabOf(colour));
  }
  return colours;
}

bool Opaque(const RgbaPicture& canvas, int x, int y) {
  return canvas.at(x, y)[3] >= OpaqueAlpha;
}

ColourNumbers MapNearest(const RgbaPicture& canvas, const PixelColours& pixels, const ColourSearch& search) {
  ColourNumbers numbers(static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height), 0);
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      if (Opaque(canvas, x, y)) {
        size_t at = static_cast<size_t>(y * canvas.width + x);
        // Index 0 becomes number 1. A number has to fit in 8 bits, so the palette may hold at most
        // 255 colours: index 255 would wrap to 0 and read as transparent.
        numbers[at] = static_cast<uint8_t>(search.Nearest(pixels[at]) + 1);
      }
    }
  }
  return numbers;
}

// The error is carried in linear light, so that the mean of a patch of
// dithered pixels is the light of the original patch.
ColourNumbers MapDithered(const RgbaPicture& canvas, const ColourSearch& search,
                          const std::vector<SixBitColour>& palette) {
  // The palette in linear light, index for index with the search, so that the error is taken in
  // the space it is carried in.
  std::vector<LinearRgb> linear;
  for (const SixBitColour& colour : palette) {
    linear.push_back({LinearOfSrgb(WidenSixBits(colour.r)), LinearOfSrgb(WidenSixBits(colour.g)),
                      LinearOfSrgb(WidenSixBits(colour.b))});
  }
  ColourNumbers numbers(static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height), 0);
  size_t width = static_cast<size_t>(canvas.width);
  // Errors for this row and the one below, with pixel x at index x + 1, so that the first and last
  // pixels need no bounds check.
  std::vector<LinearRgb> current(width + 2);
  std::vector<LinearRgb> next(width + 2);
  auto spread = [](LinearRgb& to, const LinearRgb& error, float share) {
    to.r += error.r * share;
    to.g += error.g * share;
    to.b += error.b * share;
  };
  auto carry = [](float value) { return std::clamp(value, -LargestCarriedError, LargestCarriedError); };
  for (int y = 0; y < canvas.height; ++y) {
    // After a swap this buffer still holds the errors of the row just finished; they must go
    // before new ones are added.
    std::fill(next.begin(), next.end(), LinearRgb{});
    bool rightwards = y % 2 == 0;
    int step = rightwards ? 1 : -1;
    for (int i = 0; i < canvas.width; ++i) {
      int x = rightwards ? i : canvas.width - 1 - i;
      if (!Opaque(canvas, x, y)) {
        // Error carried to a transparent pixel is dropped here, not passed on.
        continue;
      }
      const uint8_t* pixel = canvas.at(x, y);
      const LinearRgb& carried = current[static_cast<size_t>(x + 1)];
      // The cap is applied where the error is read, after its shares have been added up. The sum
      // is not clipped to 0..1, so a channel can reach -0.25 or 1.25.
      LinearRgb wanted{LinearOfSrgb(pixel[0]) + carry(carried.r), LinearOfSrgb(pixel[1]) + carry(carried.g),
                       LinearOfSrgb(pixel[2]) + carry(carried.b)};
      int nearest = search.Nearest(OklabOfLinear(wanted));
      numbers[static_cast<size_t>(y * canvas.width + x)] = static_cast<uint8_t>(nearest + 1);
      const LinearRgb& got = linear[static_cast<size_t>(nearest)];
      LinearRgb error{wanted.r - got.r, wanted.g - got.g, wanted.b - got.b};
      // 7/16 ahead, 3/16 behind below, 5/16 below, 1/16 ahead below; the
      // buffers have one spare pixel at each end.
      size_t here = static_cast<size_t>(x + 1);
      size_t ahead = here + static_cast<size_t>(step);
      // With step -1 the cast wraps, but unsigned arithmetic brings the result back: at x = 0
      // going left, here is 1, ahead 0 and behind 2.
      size_t behind = here - static_cast<size_t>(step);
      // The shares add up to 1: an error of 0.16 gives 0.07, 0.03, 0.05 and 0.01.
      spread(current[ahead], error, 7.0f / 16);
      spread(next[behind], error, 3.0f / 16);
      spread(next[here], error, 5.0f / 16);
      spread(next[ahead], error, 1.0f / 16);
    }
    std::swap(current, next);
  }
  return numbers;
}

}  // namespace

PixelColours OklabOfPixels(const RgbaPicture& canvas) {
  PixelColours pixels(static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height));
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      if (Opaque(canvas, x, y)) {
        const uint8_t* pixel = canvas.at(x, y);
        pixels[static_cast<size_t>(y * canvas.width + x)] = OklabOfSrgb(pixel[0], pixel[1], pixel[2]);
      }
    }
  }
  return pixels;
}

ColourNumbers MapColours(const RgbaPicture& canvas, const std::vector<SixBitColour>& palette, bool dither) {
  return MapColours(canvas, dither ? PixelColours{} : OklabOfPixels(canvas), palette, dither);
}

// Dithering takes each pixel's colour with the error carried to it, so it
// needs no pixel colours worked out before.
ColourNumbers MapColours(const RgbaPicture& canvas, const PixelColours& pixels,
                         const std::vector<SixBitColour>& palette, bool dither) {
  // ColourSearch::Nearest needs at least one colour, so an empty palette leaves every pixel at 0.
  if (palette.empty()) {
    return ColourNumbers(static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height), 0);
  }
  std::vector<Oklab> colours = OklabOfPalette(palette);
  ColourSearch search(colours);
  return dither ? MapDithered(canvas, search, palette) : MapNearest(canvas, pixels, search);
}

double MeanColourError(const RgbaPicture& canvas, const ColourNumbers& numbers,
                       const std::vector<SixBitColour>& palette) {
  return MeanColourError(canvas, OklabOfPixels(canvas), numbers, palette);
}

double MeanColourError(const RgbaPicture& canvas, const PixelColours& pixels, const ColourNumbers& numbers,
                       const std::vector<SixBitColour>& palette) {
  std::vector<Oklab> colours = OklabOfPalette(palette);
  double total = 0;
  size_t counted = 0;
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      uint8_t number = numbers[static_cast<size_t>(y * canvas.width + x)];
      // Must come before the lookup below, where number 0 would give index -1.
      if (number == 0 || !Opaque(canvas, x, y)) {
        continue;
      }
      total += std::sqrt(DistanceSquared(pixels[static_cast<size_t>(y * canvas.width + x)],
                                         colours[static_cast<size_t>(number - 1)]));
      ++counted;
    }
  }
  return counted == 0 ? 0 : total / static_cast<double>(counted);
}

}  // namespace tools
