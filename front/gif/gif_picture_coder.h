// One picture of an animated GIF as bytes: its graphics control block, its
// image descriptor, its colour table when it has its own, and its dots.
// Only the rectangle that changed on screen is coded, in the smallest of
// the ways tried: with a table of just the colours it uses (from the global
// table when that holds them first), the unchanged dots kept as they are
// or all transparent; with the picture's whole 256 colours where it has
// many or the rectangle is small, the unchanged dots kept or transparent
// where that makes longer strings; the LZW table cleared when it fills or
// only when it stops paying.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "front/gif/gif_lzw.h"

namespace front {

// 256 colours, 8-bit red, green, blue.
using GifColours = std::array<uint8_t, 768>;

struct GifSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const GifSize&, const GifSize&) = default;
};

struct GifRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const GifRect&, const GifRect&) = default;
};

// What is on screen: size.width x size.height indices into `colours`.
struct GifScreen {
  const uint8_t* dots = nullptr;
  const GifColours* colours = nullptr;
};

// The smallest rectangle holding every dot in which `a` and `b` differ
// (width 0 when they are equal).
GifRect ChangedRect(const uint8_t* a, const uint8_t* b, GifSize size);

class GifPictureCoder {
 public:
  // Appends the picture that turns `before` (null for the first picture)
  // into `after`, shown for `delay` centiseconds; `global` is the GIF's
  // global colour table (null: every picture brings a table of its own).
  void Code(const GifScreen* before, const GifScreen& after, GifSize size,
            const GifColours* global, uint16_t delay, std::vector<uint8_t>& out);

 private:
  // One way of coding the picture; its dots and table stay in the members
  // below until the picture is coded.
  struct Way {
    GifRect rect;
    const uint8_t* indices = nullptr;
    const uint8_t* free = nullptr;  // null: every dot as its index
    int transparent = -1;
    const uint8_t* table = nullptr;  // RGB triples; null: the global table
    size_t entries = 256;
    uint16_t delay = 0;
  };
  // Codes `way`; keeps it in `best` (and bestWay_) when it is smaller.
  void Try(const Way& way, LzwClearing clearing, std::vector<uint8_t>& best);

  LzwCoder lzw_;
  std::vector<uint8_t> own_;       // the rectangle's dots, in the picture's colours
  std::vector<uint8_t> free_;      // 1 where a dot did not change
  // The dots in a table of the colours used by all, or by the changed ones.
  std::array<std::vector<uint8_t>, 2> remapped_;
  std::array<std::array<uint8_t, 768>, 2> tables_{};
  Way bestWay_;
  std::vector<uint8_t> forced_;    // those with every unchanged dot transparent
  std::vector<uint8_t> trial_;
};

}  // namespace front
