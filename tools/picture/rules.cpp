/*
 * Checks a picture against the show's rules and reports the first breach as a Problem, or nothing
 * if all hold. CheckPictureRules runs the checks in turn: component range, fixed entries, then the
 * text band. None of them changes the picture.
 */
#include "tools/picture/rules.h"

#include <string>

namespace tools {
namespace {

// `rgb` must point at three readable bytes; to_string prints them as numbers, not characters.
std::string Triple(const uint8_t* rgb) {
  return "(" + std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," +
         std::to_string(rgb[2]) + ")";
}

std::optional<Problem> CheckComponents(const IndexedPicture& picture) {
  for (int entry = 0; entry < 256; ++entry) {
    // The palette is flat, three bytes an entry: entry 80 starts at byte 240.
    const uint8_t* rgb = &picture.palette[static_cast<size_t>(3 * entry)];
    for (int c = 0; c < 3; ++c) {
      if (rgb[c] > LargestComponent) {
        return Problem{"", "palette entry " + std::to_string(entry) + " is " + Triple(rgb) +
                               ", every component must be within 0..63"};
      }
    }
  }
  return std::nullopt;
}

std::optional<Problem> CheckFixedEntries(const IndexedPicture& picture) {
  for (const FixedEntry& fixed : FixedEntries) {
    const uint8_t* rgb = &picture.palette[static_cast<size_t>(3 * fixed.entry)];
    if (rgb[0] != fixed.colour[0] || rgb[1] != fixed.colour[1] || rgb[2] != fixed.colour[2]) {
      return Problem{"", "palette entry " + std::to_string(fixed.entry) + " is " + Triple(rgb) +
                             ", must be " + Triple(fixed.colour.data())};
    }
  }
  return std::nullopt;
}

std::optional<Problem> CheckTextBand(const IndexedPicture& picture) {
  for (int y = TextBandTop; y < PictureHeight; ++y) {
    // Both ends belong to the band, so 320 pixels are checked in each row.
    for (int x = TextBandLeft; x <= TextBandRight; ++x) {
      if (picture.at(x, y) != 0) {
        return Problem{"pixel " + std::to_string(x) + "," + std::to_string(y),
                       "is " + std::to_string(picture.at(x, y)) +
                           ", must be 0: the text pages are drawn over rows 172..199, "
                           "columns 156..475"};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Problem> CheckPictureRules(const IndexedPicture& picture) {
  // Palette problems are reported before pixel problems, and a later check does not run once one
  // has failed.
  for (auto check : {CheckComponents, CheckFixedEntries, CheckTextBand}) {
    if (std::optional<Problem> problem = check(picture)) {
      return problem;
    }
  }
  return std::nullopt;
}

}  // namespace tools
