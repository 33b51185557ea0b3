/*
 * Turns a canvas into a picture block for a given colour count, dithering and smoothing, and looks
 * for a rendering whose block stays within a byte budget. FindRendering tries the rendering asked
 * for, then perhaps dithering with fewer colours, then plain renderings at rising smoothing
 * levels. MostColoursThatFit bisects the colour count for these searches, and each probe is a full
 * Render. The Renderer keeps palettes and plain mappings by colour count, so later smoothing
 * levels reuse what earlier ones made.
 */
#include "tools/picture/rendering.h"

#include <algorithm>

#include "tools/picture/colour/smoothing.h"
#include "tools/picture/palette_order.h"
#include "tools/picture/encoder.h"

namespace tools {
namespace {

// A dithered rendering is kept only with at least this many colours (or as
// many as were asked for): with fewer the pattern is coarse, and a plain
// rendering with more colours looks better.
inline constexpr int FewestDitheredColours = 32;

// The largest colour count in 1..most that fits, taking the block size to
// grow with the colours.
std::optional<Rendering> MostColoursThatFit(Renderer& renderer, RenderingChoice choice, int most, size_t budget) {
  // One colour is the floor of the search: if even that is over budget, no larger count is tried.
  choice.colours = 1;
  Rendering fewest = renderer.Render(choice);
  if (fewest.block.size() > budget) {
    return std::nullopt;
  }
  Rendering best = std::move(fewest);
  int fits = 1;
  // `best` holds the rendering with `fits` colours; `tooMany` has failed or lies just past `most`.
  // With most 8 and room for 5 colours, 5 fits, 7 and 6 fail, and 5 is returned.
  int tooMany = most + 1;
  while (tooMany - fits > 1) {
    choice.colours = fits + (tooMany - fits) / 2;
    Rendering tried = renderer.Render(choice);
    if (tried.block.size() <= budget) {
      fits = choice.colours;
      best = std::move(tried);
    } else {
      tooMany = choice.colours;
    }
  }
  return best;
}

}  // namespace

// The canvas is held by reference and must outlive the renderer. `pixels_` has to stay declared
// before `quantiser_`, which is built from it.
Renderer::Renderer(const RgbaPicture& canvas)
    : canvas_(canvas), pixels_(OklabOfPixels(canvas)), quantiser_(GatherColours(canvas, pixels_)) {}

Renderer::Palette& Renderer::PaletteOf(int colours) {
  // Counts above the distinct colours share one entry. With no opaque pixels the range is still
  // the valid 1..1.
  colours = std::clamp(colours, 1, std::max(1, DistinctColours()));
  auto found = palettes_.find(colours);
  if (found == palettes_.end()) {
    found = palettes_.emplace(colours, Palette{quantiser_.Palette(colours), std::nullopt}).first;
  }
  // Map references survive later insertions.
  return found->second;
}

Rendering Renderer::Render(const RenderingChoice& choice) {
  Palette& entry = PaletteOf(choice.colours);
  const std::vector<SixBitColour>& palette = entry.colours;
  ColourNumbers numbers;
  if (choice.dithered) {
    numbers = MapColours(canvas_, pixels_, palette, true);
  } else {
    if (!entry.nearest) {
      entry.nearest = MapColours(canvas_, pixels_, palette, false);
    }
    numbers = *entry.nearest;
  }
  SmoothColours(numbers, canvas_.width, canvas_.height, palette, choice.smoothing);
  Rendering rendering;
  rendering.choice = choice;
  // Numbers index 0..palette.size(); 0 is left out of the count below.
  std::vector<bool> used(palette.size() + 1, false);
  for (uint8_t number : numbers) {
    used[number] = true;
  }
  rendering.coloursUsed = static_cast<int>(std::count(used.begin() + 1, used.end(), true));
  rendering.picture = AssignEntries(numbers, palette);
  // Measured after smoothing, so its loss counts too.
  rendering.error = MeanColourError(canvas_, pixels_, numbers, palette);
  rendering.block = CodePictureBlock(rendering.picture);
  return rendering;
}

RenderingSearch FindRendering(Renderer& renderer, const RenderingChoice& wanted, size_t budget) {
  int most = std::clamp(wanted.colours, 1, std::max(1, renderer.DistinctColours()));
  RenderingChoice first = wanted;
  first.colours = most;
  Rendering asked = renderer.Render(first);
  if (asked.block.size() <= budget) {
    return {std::move(asked), 0};
  }
  if (wanted.dithered && wanted.smoothing == 0) {
    std::optional<Rendering> dithered = MostColoursThatFit(renderer, first, most - 1, budget);
    // With most 100, a dithered result of 40 colours is kept, one of 31 is dropped.
    if (dithered && dithered->choice.colours >= std::min(most, FewestDitheredColours)) {
      return {std::move(dithered), 0};
    }
  }
  std::optional<Rendering> best;
  for (int smoothing = wanted.dithered ? 0 : wanted.smoothing; smoothing <= MostSmoothing; ++smoothing) {
    RenderingChoice plain{most, false, smoothing};
    std::optional<Rendering> candidate = MostColoursThatFit(renderer, plain, most, budget);
    // A strict comparison: on equal error the lighter smoothing stays.
    if (candidate && (!best || candidate->error < best->error)) {
      best = std::move(candidate);
    }
  }
  if (best) {
    return {std::move(best), 0};
  }
  // Nothing fitted, so only the size of this block is returned.
  Rendering simplest = renderer.Render({1, false, MostSmoothing});
  return {std::nullopt, simplest.block.size()};
}

}  // namespace tools
