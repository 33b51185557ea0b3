/*
 * Codes pictures one after another into GIF bytes, each against the canvas the one before left.
 * Until the global table is chosen, coded pictures gather in held_; StartFile then writes the
 * header and moves them behind it, and later ones go straight to bytes_. Finish comes last, as it
 * appends the trailer.
 */
#include "front/gif/gif_encoder.h"

#include <algorithm>
#include <iterator>

#include "front/display_colours.h"

namespace front {

GifColours GifColoursFromDac(const std::array<uint8_t, 768>& dac) {
  GifColours colours;
  for (size_t i = 0; i < dac.size(); ++i) colours[i] = WidenDacComponent(dac[i]);
  return colours;
}

void AppendGifHeader(GifSize size, const GifColours& global, std::vector<uint8_t>& out) {
  const char signature[] = "GIF89a";
  // Six characters, leaving out the string's closing zero.
  out.insert(out.end(), signature, signature + 6);
  out.push_back(uint8_t(size.width));
  out.push_back(uint8_t(size.width >> 8));
  out.push_back(uint8_t(size.height));
  out.push_back(uint8_t(size.height >> 8));
  // A global table of 256 colours, 8 bits a component; background 0, square dots.
  static constexpr uint8_t Screen[] = {0xF7, 0x00, 0x00};
  out.insert(out.end(), std::begin(Screen), std::end(Screen));
  out.insert(out.end(), global.begin(), global.end());
}

void AppendGifTrailer(std::vector<uint8_t>& out) { out.push_back(0x3B); }

GifEncoder::GifEncoder(GifSize size)
    : size_(size), canvas_(size_t(size.width) * size_t(size.height), 0) {}

void GifEncoder::AddPicture(const uint8_t* dots, const GifColours& colours, uint64_t delay) {
  const GifScreen after{dots, &colours};
  const GifScreen before{canvas_.data(), &canvasColours_};
  // Checked before Offer: the table then comes from the previous picture's colours, and Offer
  // returns false, so the header is written once.
  if (!global_.chosen() && held_.size() >= GifGlobalTable::HeldBytes) {
    global_.ChooseNow();
    StartFile();
  }
  if (global_.Offer(dots, canvas_.size(), colours)) StartFile();
  // Runs at least once, so a delay of 0 still codes a picture. A delay of 70,000 becomes 65,535
  // and 4,465; the canvas is updated in between, so the second part finds nothing changed.
  do {
    const uint16_t part = uint16_t(std::min(delay, GifLongestDelay));
    coder_.Code(started_ ? &before : nullptr, after, size_,
                global_.chosen() ? &global_.table() : nullptr, part,
                global_.chosen() ? bytes_ : held_);
    canvas_.assign(dots, dots + canvas_.size());
    canvasColours_ = colours;
    started_ = true;
    delay -= part;
  } while (delay > 0);
}

void GifEncoder::StartFile() {
  AppendGifHeader(size_, global_.table(), bytes_);
  bytes_.insert(bytes_.end(), held_.begin(), held_.end());
  held_.clear();
}

void GifEncoder::Finish() {
  // A short show can end with its table unchosen and its pictures still held.
  if (!global_.chosen()) {
    global_.ChooseNow();
    StartFile();
  }
  AppendGifTrailer(bytes_);
}

}  // namespace front
