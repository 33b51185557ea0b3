#include "front/gif/gif_lzw.h"

#include <algorithm>

namespace front {
namespace {

constexpr unsigned MaximumWidth = 12;
constexpr unsigned TableSize = 1u << MaximumWidth;  // 4096 codes
// With a full table kept, the rate is looked at after this many dots.
constexpr size_t RateWindow = 1024;
// ... and the table cleared once a window does a fifth worse than the table
// did while it filled.
constexpr double WorseRate = 0.8;
// The search through free dots: strings kept open at once, steps in all.
constexpr size_t SearchBranches = 16;
constexpr unsigned SearchSteps = 512;

// Codes packed from the low bit up, as a GIF has them.
class CodePacker {
 public:
  explicit CodePacker(std::vector<uint8_t>& out) : out_(out) {}
  void Put(unsigned code, unsigned width) {
    bits_ |= uint64_t(code) << count_;
    count_ += width;
    written_ += width;
    while (count_ >= 8) {
      out_.push_back(uint8_t(bits_));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  void Flush() {
    if (count_ > 0) out_.push_back(uint8_t(bits_));
    bits_ = 0;
    count_ = 0;
  }
  uint64_t written() const { return written_; }

 private:
  std::vector<uint8_t>& out_;
  uint64_t bits_ = 0;
  unsigned count_ = 0;
  uint64_t written_ = 0;
};

}  // namespace

// One slot more than the table: where the entries of second codes point.
LzwCoder::LzwCoder() : child_(size_t(TableSize) * 256 + 1, 0), madeAt_(TableSize, 0) {}

void LzwCoder::Code(const LzwDots& dots, LzwClearing clearing, std::vector<uint8_t>& out) {
  if (dots.free != nullptr && dots.transparent >= 0) {
    Code<true>(dots, clearing, out);
  } else {
    Code<false>(dots, clearing, out);
  }
}

template <bool WithFree>
void LzwCoder::Code(const LzwDots& dots, LzwClearing clearing, std::vector<uint8_t>& out) {
  const unsigned minimum = unsigned(std::clamp(dots.minimumCodeSize, 2, 8));
  const unsigned clearCode = 1u << minimum;
  const unsigned endCode = clearCode + 1;
  const unsigned firstFree = clearCode + 2;
  // A row of the child table for each code, one entry for each index.
  const size_t stride = dots.symbols != 0 ? std::min(dots.symbols, clearCode) : clearCode;
  const uint8_t* const indices = dots.indices;
  const uint8_t* const free = dots.free;
  const unsigned transparent = WithFree ? unsigned(dots.transparent) : 0;
  const size_t count = dots.count;
  uint16_t* const child = child_.data();

  std::vector<uint8_t> packed;
  packed.reserve(count / 2 + 16);
  CodePacker packer(packed);
  unsigned width = minimum + 1;
  unsigned next = firstFree;

  // The rate of a full table (dots and bits at the last look), against
  // the rate of the table while it filled.
  uint64_t bitsAtLook = 0;
  size_t dotsAtLook = 0;
  double fillingRate = 0;
  size_t dotsAtClear = 0;
  uint64_t bitsAtClear = 0;
  size_t at = 0;  // the first dot not yet coded
  auto reset = [&] {
    for (unsigned code = firstFree; code < next; ++code) child[madeAt_[code]] = 0;
    width = minimum + 1;
    next = firstFree;
    dotsAtClear = at;
    bitsAtClear = packer.written();
  };

  // The longest string in the table that begins with `root` and that the
  // dots from `start` can be: a free dot may be its own index or the
  // transparent one, so the strings through both are searched, up to a
  // bound; of strings as long, the first found is kept.
  struct Match {
    unsigned code;
    unsigned first;  // the string's first index
    size_t length;
  };
  auto longest = [&](size_t start, unsigned root) -> Match {
    if constexpr (!WithFree) {
      unsigned code = root;
      size_t end = start + 1;
      while (end < count) {
        const unsigned longer = child[size_t(code) * stride + indices[end]];
        if (longer == 0) break;
        code = longer;
        ++end;
      }
      return {code, root, end - start};
    } else {
      struct Branch {
        unsigned code;
        size_t end;
      };
      Branch branches[SearchBranches];
      size_t open = 0;
      branches[open++] = {root, start + 1};
      // A transparent string goes on transparent first, others as their colours.
      const bool clearKind = root == transparent;
      Match best{root, root, 1};
      unsigned steps = SearchSteps;
      while (open > 0) {
        Branch branch = branches[--open];
        for (;;) {
          if (branch.end - start > best.length) best = {branch.code, root, branch.end - start};
          if (branch.end >= count || steps == 0) break;
          --steps;
          const size_t row = size_t(branch.code) * stride;
          const unsigned asOwn = child[row + indices[branch.end]];
          unsigned asClear = 0;
          if (free[branch.end] != 0 && transparent != indices[branch.end]) {
            asClear = child[row + transparent];
          }
          const unsigned taken =
              clearKind ? (asClear != 0 ? asClear : asOwn) : (asOwn != 0 ? asOwn : asClear);
          if (taken == 0) break;
          const unsigned other = taken == asOwn ? asClear : asOwn;
          if (other != 0 && open < SearchBranches) branches[open++] = {other, branch.end + 1};
          branch.code = taken;
          ++branch.end;
        }
      }
      return best;
    }
  };
  // The next string from `start`. `previous` (when given) is the string
  // coded before it: the table gains it followed by this string's first
  // index, and this string may already use that entry. A free dot followed
  // by more free dots than dots of its colour prefers to begin transparent,
  // so that transparent strings are made.
  auto following = [&](size_t start, const Match* previous) -> Match {
    const unsigned own = indices[start];
    unsigned roots[2] = {own, own};
    unsigned choices = 1;
    if constexpr (WithFree) {
      if (free[start] != 0 && transparent != own) {
        const size_t end = std::min(count, start + 64);
        size_t same = start + 1;
        while (same < end && indices[same] == own) ++same;
        size_t clear = start + 1;
        while (clear < end && free[clear] != 0) ++clear;
        roots[clear > same ? 0 : 1] = transparent;
        choices = 2;
      }
    }
    const bool grows = previous != nullptr && next < TableSize;
    Match best{};
    for (unsigned choice = 0; choice < choices; ++choice) {
      const size_t slot = previous != nullptr ? size_t(previous->code) * stride + roots[choice] : 0;
      // (Taken already when the search before stopped at its bound: the
      // entry is then made, but as a second code that is never used.)
      const bool vacant = grows && child[slot] == 0;
      if (vacant) child[slot] = uint16_t(next);
      const Match match = longest(start, roots[choice]);
      if (vacant) child[slot] = 0;
      if (choice == 0 || match.length > best.length) best = match;
    }
    if (grows) {
      const size_t slot = size_t(previous->code) * stride + best.first;
      if (child[slot] == 0) {
        child[slot] = uint16_t(next);
        madeAt_[next] = uint32_t(slot);
      } else {
        madeAt_[next] = uint32_t(TableSize) * 256;  // a spare slot past the table's
      }
      ++next;
    }
    return best;
  };

  packer.Put(clearCode, width);
  if (count > 0) {
    Match match = following(0, nullptr);
    for (;;) {
      packer.Put(match.code, width);
      if (next >= (1u << width) && width < MaximumWidth) ++width;
      at += match.length;
      if (at >= count) break;
      const bool wasFull = next == TableSize;
      Match after = following(at, &match);
      bool cleared = false;
      if (!wasFull && next == TableSize) {
        if (clearing == LzwClearing::WhenFull) {
          cleared = true;
        } else {
          dotsAtLook = at;
          bitsAtLook = packer.written();
          fillingRate = double(at - dotsAtClear) / double(packer.written() - bitsAtClear);
        }
      } else if (wasFull && at - dotsAtLook >= RateWindow) {
        // Dots a bit over the last window, against the filling table's.
        const double rate = double(at - dotsAtLook) / double(packer.written() - bitsAtLook);
        dotsAtLook = at;
        bitsAtLook = packer.written();
        cleared = rate < fillingRate * WorseRate;
      }
      if (cleared) {
        // The string found may use the entries that go: look again.
        packer.Put(clearCode, width);
        reset();
        after = following(at, nullptr);
      }
      match = after;
    }
  }
  packer.Put(endCode, width);
  packer.Flush();
  reset();

  out.push_back(uint8_t(minimum));
  for (size_t start = 0; start < packed.size(); start += 255) {
    const size_t length = std::min<size_t>(255, packed.size() - start);
    out.push_back(uint8_t(length));
    out.insert(out.end(), packed.begin() + std::ptrdiff_t(start),
               packed.begin() + std::ptrdiff_t(start + length));
  }
  out.push_back(0);
}

template void LzwCoder::Code<true>(const LzwDots&, LzwClearing, std::vector<uint8_t>&);
template void LzwCoder::Code<false>(const LzwDots&, LzwClearing, std::vector<uint8_t>&);

}  // namespace front
