// What the show relies on in a picture, whatever file it came from: palette
// components within 0..63, the fixed palette entries (background, glyph rows,
// stars), and an empty band where the text pages are drawn.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "tools/picture/indexed_picture.h"
#include "tools/common/problem.h"

namespace tools {

struct FixedEntry {
  uint8_t entry;
  std::array<uint8_t, 3> colour;  // 6-bit red, green, blue
};

// Background 0, glyph row colours 32, 48, 64, 80, star colours 251, 253, 255.
inline constexpr std::array<FixedEntry, 8> FixedEntries = {{
    {0, {0, 0, 0}},
    {32, {6, 10, 27}},
    {48, {10, 12, 33}},
    {64, {10, 14, 47}},
    {80, {12, 19, 47}},
    {251, {16, 16, 16}},
    {253, {37, 37, 37}},
    {255, {63, 63, 63}},
}};

// The text pages cover virtual rows 212..241, picture rows 172..201, pixels
// 156..475; the picture has rows 0..199 only.
inline constexpr int TextBandTop = 172;
inline constexpr int TextBandLeft = 156;
inline constexpr int TextBandRight = 475;

std::optional<Problem> CheckPictureRules(const IndexedPicture& picture);

}  // namespace tools
