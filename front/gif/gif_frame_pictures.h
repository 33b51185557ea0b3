// Which recorded frames become GIF pictures and for how long: a frame that
// begins a tick (GifTimeline) is held until the next differing one, runs of
// identical pictures become one longer picture, and the last frame of all
// is the GIF's last picture. The pictures go in order to a GifPictureSink
// (the host codes them on threads, the page in turn: the order and the
// bytes are the same).
#pragma once

#include <cstdint>
#include <vector>

#include "front/gif/gif_picture_coder.h"
#include "front/gif/gif_timeline.h"

namespace front {

class GifPictureSink {
 public:
  virtual ~GifPictureSink() = default;
  // Shows `dots` (the size's indices into `colours`) for `delay` cs.
  virtual void Show(const uint8_t* dots, const GifColours& colours, uint64_t delay) = 0;
};

class GifFramePictures {
 public:
  GifFramePictures(GifSize size, GifPictureSink& sink) : size_(size), sink_(sink) {}

  // The next recorded frame arrives: true when it begins a picture; its
  // picture is then given to Take. A frame that does not is kept by the
  // caller while LastFrameMissing() says so.
  bool Arrive();
  // The picture of the frame that began a picture, or at the end (before
  // Finish) that of the last frame when LastFrameMissing().
  void Take(const uint8_t* dots, const GifColours& colours);
  bool LastFrameMissing() const { return lastFrameSkipped_; }
  // Gives the pictures still held (one black picture when there were none).
  void Finish();

 private:
  struct Picture {
    std::vector<uint8_t> dots;
    GifColours colours{};
    uint64_t start = 0;  // centiseconds
    bool present = false;
  };

  // Moves `pending_` to `ready_` with the delay up to `until`, giving the
  // picture that was ready before it.
  void Settle(uint64_t until);
  void Give(Picture& picture, uint64_t delay);

  GifSize size_;
  GifPictureSink& sink_;
  GifTimeline timeline_;
  uint64_t framesSeen_ = 0;
  uint64_t lastTick_ = 0;
  bool lastFrameSkipped_ = false;
  bool given_ = false;
  // Two pictures are held back so that the last delay can be kept at two
  // centiseconds or more: it is known only once the recording ends.
  Picture ready_;
  uint64_t readyDelay_ = 0;
  Picture pending_;
};

}  // namespace front
