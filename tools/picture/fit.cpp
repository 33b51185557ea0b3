/*
 * Places a picture of any size on the 640 x 200 canvas and keeps the text band free. A layout is
 * worked out first, as numbers alone, and then drawn by resampling the chosen part of the source
 * and copying it row by row. FitPicture first draws just the band's part to see whether the
 * picture reaches it, and from that chooses the whole layout, a new one above the band, or the
 * whole with the band cleared. The parsers at the end read the size and position options.
 */
#include "tools/picture/fit.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "tools/picture/area_resample.h"
#include "tools/picture/indexed_picture.h"
#include "tools/picture/rules.h"

namespace tools {
namespace {

// The source area is measured in the picture's own pixels, the other fields in canvas pixels.
// Width and height are both 0 when nothing of the picture shows.
struct Layout {
  SourceArea source;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

int Clamp(long value, int low, int high) {
  return static_cast<int>(std::clamp<long>(value, low, high));
}

// Where the picture goes within the top `rows` rows of the canvas.
Layout LayOut(const RgbaPicture& source, const FitOptions& options, int rows) {
  double w = source.width;
  double h = source.height;
  int across = options.box ? std::min(options.box->width, PictureWidth) : PictureWidth;
  // The rows limit the box too: a box 190 high laid out in 172 rows counts as 172 high.
  int down = options.box ? std::min(options.box->height, rows) : rows;
  Layout layout;
  switch (options.scaling) {
    case Scaling::Fit: {
      // The smaller ratio lets both sides fit: 800 x 600 in 640 x 200 has min(0.8, 0.333), which
      // gives 267 x 200 at left (640 - 267) / 2 = 186. The lower bound of 1 keeps a 2000 x 1
      // picture, whose height rounds to 0, from vanishing.
      double scale = std::min(across / w, down / h);
      layout.width = Clamp(std::lround(w * scale), 1, across);
      layout.height = Clamp(std::lround(h * scale), 1, down);
      layout.left = (PictureWidth - layout.width) / 2;
      layout.top = (rows - layout.height) / 2;
      layout.source = {0, 0, w, h};
      break;
    }
    case Scaling::Fill: {
      // The larger ratio leaves no gap: 800 x 600 over 640 x 200 has 0.8, so the 200 rows show 200
      // / 0.8 = 250 source rows, starting at (600 - 250) / 2 = 175.
      double scale = std::max(across / w, down / h);
      double shownWidth = std::min(w, across / scale);
      double shownHeight = std::min(h, down / scale);
      layout.width = across;
      layout.height = down;
      layout.left = (PictureWidth - across) / 2;
      layout.top = (rows - down) / 2;
      layout.source = {(w - shownWidth) / 2, (h - shownHeight) / 2, shownWidth, shownHeight};
      break;
    }
    case Scaling::None: {
      // Either corner coordinate may be negative. A picture 800 wide and centred has x = -80, so
      // its columns 80..719 are shown. The box plays no part here.
      int x = options.at ? options.at->x : (PictureWidth - source.width) / 2;
      int y = options.at ? options.at->y : (rows - source.height) / 2;
      int left = std::max(0, x);
      int top = std::max(0, y);
      int right = std::min(PictureWidth, x + source.width);
      int bottom = std::min(rows, y + source.height);
      layout.left = left;
      layout.top = top;
      layout.width = std::max(0, right - left);
      layout.height = std::max(0, bottom - top);
      if (layout.width == 0 || layout.height == 0) {
        layout.width = layout.height = 0;
      }
      layout.source = {double(left - x), double(top - y), double(layout.width), double(layout.height)};
      break;
    }
  }
  return layout;
}

// The canvas's part `window` of the layout drawn (all of it without one).
FittedPicture Draw(const RgbaPicture& source, const Layout& layout, const std::optional<OutputWindow>& window = {}) {
  FittedPicture fitted;
  fitted.canvas = RgbaPicture(PictureWidth, PictureHeight);
  fitted.left = layout.left;
  fitted.top = layout.top;
  fitted.width = layout.width;
  fitted.height = layout.height;
  if (layout.width == 0 || layout.height == 0) {
    return fitted;
  }
  // The window comes in canvas pixels and is passed on relative to the layout's corner. The copy
  // below reads the layout's full width and height either way, so the result must have that size
  // even with a window.
  RgbaPicture scaled =
      window ? ResampleArea(source, layout.source, layout.width, layout.height,
                            {window->left - layout.left, window->top - layout.top, window->width, window->height})
             : ResampleArea(source, layout.source, layout.width, layout.height);
  for (int y = 0; y < layout.height; ++y) {
    std::copy(scaled.at(0, y), scaled.at(0, y) + 4 * layout.width, fitted.canvas.at(layout.left, layout.top + y));
  }
  return fitted;
}

}  // namespace

bool CoversTextBand(const RgbaPicture& canvas) {
  for (int y = TextBandTop; y < PictureHeight; ++y) {
    for (int x = TextBandLeft; x <= TextBandRight; ++x) {
      if (canvas.at(x, y)[3] >= OpaqueAlpha) {
        return true;
      }
    }
  }
  return false;
}

// Whether the picture covers the text band is seen from the band's part
// alone, drawn as the whole would draw it.
FittedPicture FitPicture(const RgbaPicture& source, const FitOptions& options) {
  Layout whole = LayOut(source, options, PictureHeight);
  OutputWindow band{TextBandLeft, TextBandTop, TextBandRight + 1 - TextBandLeft, PictureHeight - TextBandTop};
  if (!CoversTextBand(Draw(source, whole, band).canvas)) {
    return Draw(source, whole);
  }
  // Laying out again with the band's top row as the canvas height ends the picture above the band
  // in each scaling mode, so the band needs no second test.
  if (!options.underText) {
    FittedPicture fitted = Draw(source, LayOut(source, options, TextBandTop));
    fitted.band = TextBand::Above;
    return fitted;
  }
  FittedPicture fitted = Draw(source, whole);
  for (int y = TextBandTop; y < PictureHeight; ++y) {
    // TextBandRight is itself part of the band, so the end of the fill is one pixel further.
    std::fill(fitted.canvas.at(TextBandLeft, y), fitted.canvas.at(TextBandRight + 1, y), 0);
  }
  fitted.band = TextBand::Cleared;
  return fitted;
}

namespace {

// Five digits at most keep the value within an int, so the result of from_chars needs no check. It
// reads the minus sign itself, which is why it gets the text and not the digits. A plus sign, a
// blank or a lone minus gives none.
std::optional<int> ParseCoordinate(std::string_view text) {
  std::string_view digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
  if (digits.empty() || digits.size() > 5 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::optional<Size> ParseSize(std::string_view text) {
  size_t x = text.find('x');
  if (x == std::string_view::npos) {
    return std::nullopt;
  }
  auto trimmed = [](std::string_view part) {
    while (!part.empty() && part.front() == ' ') {
      part.remove_prefix(1);
    }
    while (!part.empty() && part.back() == ' ') {
      part.remove_suffix(1);
    }
    return part;
  };
  // Only the first x splits the text; a second one stays in the height part and fails there as no
  // digit.
  std::optional<int> width = ParseCoordinate(trimmed(text.substr(0, x)));
  std::optional<int> height = ParseCoordinate(trimmed(text.substr(x + 1)));
  if (!width || !height || *width < 1 || *width > PictureWidth || *height < 1 || *height > PictureHeight) {
    return std::nullopt;
  }
  return Size{*width, *height};
}

std::optional<Position> ParsePosition(std::string_view text) {
  size_t comma = text.find(',');
  if (comma == std::string_view::npos) {
    return std::nullopt;
  }
  // Nothing is trimmed here, so "3, 4" is refused although ParseSize allows blanks.
  std::optional<int> x = ParseCoordinate(text.substr(0, comma));
  std::optional<int> y = ParseCoordinate(text.substr(comma + 1));
  if (!x || !y) {
    return std::nullopt;
  }
  return Position{*x, *y};
}

}  // namespace tools
