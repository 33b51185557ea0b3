/*
 * Codes one picture of an animated GIF by trying several encodings and keeping the shortest. Code
 * first narrows the work to the rectangle that changed, then copies its dots, marks the unchanged
 * ones and notes which indices are in use. From those it builds the candidate ways, with the whole
 * table or a compact one, and Try turns each into complete bytes and compares lengths. The ways
 * hold plain pointers into the member buffers, so a buffer that bestWay_ may point at must not be
 * refilled before the last Try.
 */
#include "front/gif/gif_picture_coder.h"

#include <algorithm>
#include <cstring>

namespace front {
namespace {

uint32_t RgbOf(const GifColours& colours, unsigned index) {
  return uint32_t(colours[index * 3]) << 16 | uint32_t(colours[index * 3 + 1]) << 8 |
         colours[index * 3 + 2];
}

// The bits of a colour table that holds `entries` colours (1 to 8).
int TableBits(size_t entries) {
  // A GIF table has at least two colours, so one bit is the least, also for 0 or 1 entries. Five
  // entries go through 2, 4 and 8 and give 3.
  int bits = 1;
  while ((size_t(1) << bits) < entries) ++bits;
  return bits;
}

// Rows top..bottom of the first differing and the last differing dot,
// with `differs(y, x)` telling whether a dot changed.
template <typename Differs>
GifRect BoundsOf(GifSize size, Differs differs) {
  int top = size.height, bottom = -1, left = size.width, right = -1;
  for (int y = 0; y < size.height; ++y) {
    int x = 0;
    while (x < size.width && !differs(y, x)) ++x;
    if (x == size.width) continue;
    top = std::min(top, y);
    bottom = y;
    left = std::min(left, x);
    // Dots at or left of `right` cannot widen the bounds, so the scan from the right stops there.
    int end = size.width - 1;
    while (end > right && !differs(y, end)) --end;
    right = std::max(right, end);
  }
  if (bottom < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

// Rectangles up to this size are tried with the picture's whole table too.
constexpr size_t WholeTableDots = 4096;

}  // namespace

GifRect ChangedRect(const uint8_t* a, const uint8_t* b, GifSize size) {
  const size_t width = size_t(size.width);
  auto rowDiffers = [&](int y) {
    return std::memcmp(a + size_t(y) * width, b + size_t(y) * width, width) != 0;
  };
  int top = 0;
  while (top < size.height && !rowDiffers(top)) ++top;
  if (top == size.height) return {};
  // Row `top` differs, so this search ends there at the latest and needs no bound.
  int bottom = size.height - 1;
  while (!rowDiffers(bottom)) --bottom;
  int left = size.width;
  int right = -1;
  for (int y = top; y <= bottom; ++y) {
    const uint8_t* rowA = a + size_t(y) * width;
    const uint8_t* rowB = b + size_t(y) * width;
    int x = 0;
    while (x < left && rowA[x] == rowB[x]) ++x;
    left = std::min(left, x);
    int end = size.width - 1;
    while (end > right && rowA[end] == rowB[end]) --end;
    right = std::max(right, end);
  }
  return {left, top, right - left + 1, bottom - top + 1};
}


void GifPictureCoder::Try(const Way& way, LzwClearing clearing, std::vector<uint8_t>& best) {
  const int bits = TableBits(way.entries);
  {
    // Graphics control (drawn over what is there, the delay, transparency),
    // then the image descriptor and its table.
    uint8_t head[19 + 768] = {0x21, 0xF9, 0x04};
    size_t length = 3;
    auto word = [&](unsigned value) {
      head[length++] = uint8_t(value);
      head[length++] = uint8_t(value >> 8);
    };
    // Disposal 1 leaves the picture in place, which the next one relies on as it draws only what
    // changed. The byte is 4, or 5 with a transparent index.
    head[length++] = uint8_t(1 << 2 | (way.transparent >= 0 ? 1 : 0));
    word(way.delay);
    head[length++] = uint8_t(way.transparent >= 0 ? way.transparent : 0);
    head[length++] = 0;
    head[length++] = 0x2C;
    word(unsigned(way.rect.left));
    word(unsigned(way.rect.top));
    word(unsigned(way.rect.width));
    word(unsigned(way.rect.height));
    // The low bits hold the table's bits less one: 5 entries take 3 bits, the byte is 0x82, and
    // the table is padded from 15 to 24 bytes.
    head[length++] = way.table != nullptr ? uint8_t(0x80 | (bits - 1)) : 0;
    if (way.table != nullptr) {
      std::memcpy(head + length, way.table, way.entries * 3);
      const size_t padded = (size_t(1) << bits) * 3;
      std::memset(head + length + way.entries * 3, 0, padded - way.entries * 3);
      length += padded;
    }
    trial_.resize(length);
    std::memcpy(trial_.data(), head, length);
    LzwDots dots;
    dots.indices = way.indices;
    dots.free = way.free;
    dots.transparent = way.transparent;
    dots.count = size_t(way.rect.width) * size_t(way.rect.height);
    // GIF allows no code size below 2, even for a table of two colours.
    dots.minimumCodeSize = std::max(2, bits);
    dots.symbols = unsigned(way.entries);
    lzw_.Code(dots, clearing, trial_);
    // Strictly smaller, so on a tie the earlier way stays. The swap hands the old best's buffer
    // back to trial_ for the next attempt.
    if (best.empty() || trial_.size() < best.size()) {
      best.swap(trial_);
      bestWay_ = way;
    }
  }
}

void GifPictureCoder::Code(const GifScreen* before, const GifScreen& after, GifSize size,
                           const GifColours* global, uint16_t delay, std::vector<uint8_t>& out) {
  const GifColours& colours = *after.colours;
  const size_t width = size_t(size.width);
  GifRect rect{0, 0, size.width, size.height};
  // With equal tables the indices can be compared directly; otherwise one index may stand for two
  // colours and the RGB values decide.
  const bool sameColours = before != nullptr && *before->colours == colours;
  auto unchanged = [&](size_t at) {
    if (before == nullptr) return false;
    if (sameColours) return before->dots[at] == after.dots[at];
    return RgbOf(*before->colours, before->dots[at]) == RgbOf(colours, after.dots[at]);
  };
  if (sameColours) {
    rect = ChangedRect(before->dots, after.dots, size);
  } else if (before != nullptr) {
    rect = BoundsOf(size, [&](int y, int x) { return !unchanged(size_t(y) * width + size_t(x)); });
  }
  // Nothing changed: one dot, left as it is, carries the delay.
  if (rect.width == 0) rect = {0, 0, 1, 1};

  const size_t count = size_t(rect.width) * size_t(rect.height);
  own_.resize(count);
  free_.resize(count);
  bool anyFree = false;
  std::array<bool, 256> usedByChanged{};
  std::array<bool, 256> used{};
  auto gather = [&](auto same) {
    for (int y = 0; y < rect.height; ++y) {
      const size_t row = size_t(rect.top + y) * width + size_t(rect.left);
      uint8_t* ownRow = own_.data() + size_t(y) * size_t(rect.width);
      uint8_t* freeRow = free_.data() + size_t(y) * size_t(rect.width);
      for (int x = 0; x < rect.width; ++x) {
        const uint8_t index = after.dots[row + size_t(x)];
        const bool kept = same(row + size_t(x));
        ownRow[x] = index;
        freeRow[x] = kept ? 1 : 0;
        anyFree |= kept;
        used[index] = true;
        if (!kept) usedByChanged[index] = true;
      }
    }
  };
  if (before == nullptr) {
    gather([](size_t) { return false; });
  } else if (sameColours) {
    gather([&](size_t at) { return before->dots[at] == after.dots[at]; });
  } else {
    gather(unchanged);
  }


  std::vector<uint8_t> best;
  Way way;
  way.rect = rect;
  way.delay = delay;
  way.indices = own_.data();
  way.table = global != nullptr && colours == *global ? nullptr : colours.data();
  // With few colours, 8-bit codes pay only where the table's bytes count.
  const size_t colourCount = size_t(std::count(used.begin(), used.end(), true));
  // At most 128 used indices fit in 7 bits, so when this is false the first pass of the loop below
  // is sure to try a way and `best` does not stay empty.
  const bool wholeTable = colourCount > 128 || count <= WholeTableDots;
  if (wholeTable) Try(way, LzwClearing::WhenFull, best);
  if (anyFree && wholeTable) {
    // Unchanged dots may still use this index: coded as transparent they keep the same colour,
    // already on screen. If changed dots use 0, 1 and 3, it is 2; if they use all 256, there is
    // none.
    const auto unused = std::find(usedByChanged.begin(), usedByChanged.end(), false);
    if (unused != usedByChanged.end()) {
      Way clear = way;
      clear.free = free_.data();
      clear.transparent = int(unused - usedByChanged.begin());
      Try(clear, LzwClearing::WhenFull, best);
    }
  }

  // A table of just the colours used: of every dot, or of the changed ones
  // with the transparent index after them.
  for (const bool transparent : {false, true}) {
    if (transparent && !anyFree) continue;
    const std::array<bool, 256>& needed = transparent ? usedByChanged : used;
    std::array<uint8_t, 768>& table = tables_[transparent ? 1 : 0];
    // The zeros also fill the transparent entry, which follows the colours and is copied with them
    // but never shown.
    table.fill(0);
    std::array<int, 256> entryOf{};
    size_t entries = 0;
    for (unsigned index = 0; index < 256; ++index) {
      entryOf[index] = -1;
      if (!needed[index]) continue;
      const uint32_t rgb = RgbOf(colours, index);
      size_t entry = 0;
      while (entry < entries && RgbOf(table, unsigned(entry)) != rgb) ++entry;
      if (entry == entries) {
        std::memcpy(&table[entries * 3], &colours[index * 3], 3);
        ++entries;
      }
      entryOf[index] = int(entry);
    }
    // 128 changed colours and the transparent entry make 129, which needs 8 bits, so this pass is
    // skipped; 127 still fit in 7.
    const size_t total = entries + (transparent ? 1 : 0);
    if (TableBits(total) >= 8) continue;  // no shorter codes than the whole table's
    // The same colours from the global table, when its first entries hold
    // them all in as few bits: no table of its own then.
    const int bits = TableBits(total);
    // Five colours need 3 bits, so they must all lie among the global table's first 8.
    const size_t reach = size_t(1) << bits;
    std::array<int, 256> globalOf{};
    bool inGlobal = global != nullptr;
    std::array<bool, 256> taken{};
    for (size_t entry = 0; entry < entries && inGlobal; ++entry) {
      const uint32_t rgb = RgbOf(table, unsigned(entry));
      unsigned index = 0;
      while (index < reach && RgbOf(*global, index) != rgb) ++index;
      inGlobal = index < reach;
      globalOf[entry] = int(index);
      if (inGlobal) taken[index] = true;
    }
    const auto spare = std::find(taken.begin(), taken.begin() + std::ptrdiff_t(reach), false);
    inGlobal = inGlobal && (!transparent || spare != taken.begin() + std::ptrdiff_t(reach));
    const int transparentIndex =
        inGlobal ? int(spare - taken.begin()) : int(entries);
    // One buffer for each pass, since bestWay_ may still point at the first while the second is
    // filled.
    std::vector<uint8_t>& remapped = remapped_[transparent ? 1 : 0];
    remapped.resize(count);
    for (size_t at = 0; at < count; ++at) {
      const int entry = entryOf[own_[at]];
      // Only the second pass meets an index without an entry: it belongs to unchanged dots alone,
      // so transparent is right for it.
      const int index = entry < 0 ? transparentIndex : inGlobal ? globalOf[size_t(entry)] : entry;
      remapped[at] = uint8_t(index);
    }
    Way small = way;
    small.indices = remapped.data();
    small.table = inGlobal ? nullptr : table.data();
    // A global index can be anywhere below `reach`, so five colours may include index 7 and all 8
    // symbols must count; Try gets the same number of bits from it.
    small.entries = inGlobal ? reach : total;
    if (transparent) {
      // Every unchanged dot transparent.
      forced_.resize(count);
      for (size_t at = 0; at < count; ++at) {
        forced_[at] = free_[at] != 0 ? uint8_t(transparentIndex) : remapped[at];
      }
      Way clear = small;
      clear.indices = forced_.data();
      clear.transparent = transparentIndex;
      Try(clear, LzwClearing::WhenFull, best);
    } else {
      Try(small, LzwClearing::WhenFull, best);
    }
  }
  // The smallest way again with the table kept full while it pays (the
  // transparent-where-longer one, a search already, only as it is).
  if (bestWay_.free == nullptr) {
    // A copy, because Try overwrites bestWay_ if this attempt is shorter.
    const Way kept = bestWay_;
    Try(kept, LzwClearing::WhenWorse, best);
  }
  out.insert(out.end(), best.begin(), best.end());
}

}  // namespace front
