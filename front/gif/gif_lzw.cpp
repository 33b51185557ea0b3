#include "front/gif/gif_lzw.h"

#include <algorithm>

namespace front {
namespace {

constexpr unsigned MaximumWidth = 12;
constexpr unsigned TableSize = 1u << MaximumWidth;  // 4096 codes
// With a full table kept, the rate is looked at after this many dots.
constexpr size_t RateWindow = 1024;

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

LzwCoder::LzwCoder() : child_(size_t(TableSize) * 256, 0), madeAt_(TableSize, 0) {}

void LzwCoder::Code(const LzwDots& dots, LzwClearing clearing, std::vector<uint8_t>& out) {
  const unsigned minimum = unsigned(std::clamp(dots.minimumCodeSize, 2, 8));
  const unsigned clearCode = 1u << minimum;
  const unsigned endCode = clearCode + 1;
  const unsigned firstFree = clearCode + 2;
  // A row of the child table for each code, one entry for each index.
  const size_t stride = dots.symbols != 0 ? std::min(dots.symbols, clearCode) : clearCode;
  const uint8_t* free = dots.transparent >= 0 ? dots.free : nullptr;
  const unsigned transparent = free != nullptr ? unsigned(dots.transparent) : 0;

  std::vector<uint8_t> packed;
  packed.reserve(dots.count / 2 + 16);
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
  size_t i = 0;
  auto reset = [&] {
    for (unsigned code = firstFree; code < next; ++code) child_[madeAt_[code]] = 0;
    width = minimum + 1;
    next = firstFree;
    dotsAtClear = i;
    bitsAtClear = packer.written();
  };

  packer.Put(clearCode, width);
  unsigned current = 0;
  bool lastTransparent = false;
  // The first dot of a string: a free dot starts a transparent string when
  // more free dots follow it than dots of its own colour; a string keeps to
  // the kind it started with wherever the table allows both.
  auto start = [&](size_t at) {
    lastTransparent = false;
    if (free != nullptr && free[at] != 0) {
      const uint8_t colour = dots.indices[at];
      const size_t end = std::min(dots.count, at + 64);
      size_t same = at + 1;
      while (same < end && dots.indices[same] == colour) ++same;
      size_t clear = at + 1;
      while (clear < end && free[clear] != 0) ++clear;
      lastTransparent = clear > same;
    }
    return lastTransparent ? transparent : unsigned(dots.indices[at]);
  };
  if (dots.count > 0) {
    current = start(0);
    for (i = 1; i < dots.count; ++i) {
      const unsigned own = dots.indices[i];
      unsigned found = child_[size_t(current) * stride + own];
      bool viaTransparent = false;
      if (free != nullptr && free[i] != 0) {
        const unsigned clear = child_[size_t(current) * stride + transparent];
        if (clear != 0 && (found == 0 || lastTransparent)) {
          found = clear;
          viaTransparent = true;
        }
      }
      if (found != 0) {
        current = found;
        (void)viaTransparent;
        continue;
      }
      packer.Put(current, width);
      if (next >= (1u << width) && width < MaximumWidth) ++width;
      const unsigned first = start(i);
      if (next < TableSize) {
        const size_t slot = size_t(current) * stride + first;
        child_[slot] = uint16_t(next);
        madeAt_[next] = uint32_t(slot);
        ++next;
        if (next == TableSize) {
          if (clearing == LzwClearing::WhenFull) {
            packer.Put(clearCode, width);
            reset();
          } else {
            dotsAtLook = i;
            bitsAtLook = packer.written();
            fillingRate = double(i - dotsAtClear) / double(packer.written() - bitsAtClear);
          }
        }
      } else if (i - dotsAtLook >= RateWindow) {
        // Dots a bit over the last window; clear once a fresh table would
        // have done better.
        const double rate = double(i - dotsAtLook) / double(packer.written() - bitsAtLook);
        dotsAtLook = i;
        bitsAtLook = packer.written();
        if (rate < fillingRate) {
          packer.Put(clearCode, width);
          reset();
        }
      }
      current = first;
    }
    packer.Put(current, width);
    if (next >= (1u << width) && width < MaximumWidth) ++width;
  }
  packer.Put(endCode, width);
  packer.Flush();
  reset();

  out.push_back(uint8_t(minimum));
  for (size_t at = 0; at < packed.size(); at += 255) {
    const size_t length = std::min<size_t>(255, packed.size() - at);
    out.push_back(uint8_t(length));
    out.insert(out.end(), packed.begin() + std::ptrdiff_t(at), packed.begin() + std::ptrdiff_t(at + length));
  }
  out.push_back(0);
}

}  // namespace front
