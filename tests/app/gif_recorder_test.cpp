// The GIF recorder: pictures at the show's real speed (delays of two
// centiseconds or more adding up to the real time), the frame on screen at
// each picture's start, the last frame last, identical runs merged, only the
// changed rectangle coded, colours through local tables; decoded with giflib.
#include "app/record/gif_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "app/frames/recorded_picture.h"
#include "front/display_colours.h"
#include "front/gif/gif_encoder.h"
#include "front/gif/gif_frame_pictures.h"
#include "front/gif/gif_timeline.h"
#include "pc/timing.h"
#include "tests/support/gif_decode.h"
#include "tests/support/temp_directory.h"

namespace app {
namespace {

using app_test::DecodedGif;
using app_test::DecodeGif;
using app_test::TempDirectory;

// Frame k fills the screen with colour index k + 1; entry i of the DAC is a
// colour of its own, so a decoded dot names the frame.
void UniformFrame(pc::Frame& frame, uint64_t index) {
  frame.mode = pc::DisplayMode::Unchained;
  frame.number = index + 1;
  // The byte holds index + 1 only up to index 254; index 255 would wrap to colour 0. The longest
  // run checked by its colours has 240 frames, so it ends on entry 240.
  frame.pixels.fill(uint8_t(index + 1));
  for (int entry = 0; entry < 256; ++entry) {
    // Green steps up by 16 each time red starts over, so all 256 pairs differ: entry 70 is red 6,
    // green 16.
    frame.dac[size_t(entry) * 3] = uint8_t(entry % 64);
    frame.dac[size_t(entry) * 3 + 1] = uint8_t(entry / 64 * 16);
    frame.dac[size_t(entry) * 3 + 2] = 0;
  }
}

// Undoes UniformFrame by searching for the entry whose widened red and green match: entry 5 gives
// frame 4. Entry 0 gives -1 and a colour outside the table -2, so neither can pass for a frame
// number.
int FrameShownBy(const uint8_t* rgb) {
  for (int entry = 0; entry < 256; ++entry) {
    if (rgb[0] == front::WidenDacComponent(uint8_t(entry % 64)) &&
        rgb[1] == front::WidenDacComponent(uint8_t(entry / 64 * 16))) {
      return entry - 1;
    }
  }
  return -2;
}

// Records `frames` frames made by `make` at --scale 1 (320 x 240).
DecodedGif Record(const TempDirectory& directory, uint64_t frames,
                  const std::function<void(pc::Frame&, uint64_t)>& make, bool keepCanvases = false) {
  const auto path = directory / "show.gif";
  {
    GifRecorder recorder(path, 1);
    auto frame = std::make_unique<pc::Frame>();
    for (uint64_t index = 0; index < frames; ++index) {
      make(*frame, index);
      recorder.Consume(*frame);
    }
    recorder.Commit();
  }
  return DecodeGif(path, keepCanvases);
}

// One refresh lasts about 1.4268 centiseconds, so 70 frames come to 99.88; the result stays
// fractional and callers allow for rounding.
double RealCentiseconds(uint64_t frames) { return double(frames) * 100.0 / pc::RefreshHz; }

TEST(GifTimeline, TicksEverySecondCentisecondOnTheFrameOnScreen) {
  front::GifTimeline timeline;
  std::vector<uint64_t> startingFrames;
  for (uint64_t index = 0; index < 20; ++index) {
    if (const auto start = timeline.PictureStart(index)) {
      EXPECT_EQ(*start, 2 * startingFrames.size());
      // The frame covering the tick: index x 1.4268 <= tick < (index + 1) x 1.4268.
      EXPECT_LE(double(index) * 100 / pc::RefreshHz, double(*start) + 1e-9);
      EXPECT_GT(double(index + 1) * 100 / pc::RefreshHz, double(*start));
      startingFrames.push_back(index);
    }
  }
  // Frames whose span holds no even centisecond are passed over: frame 3 lasts from 4.28 to 5.71
  // and gets no picture, while frame 4, from 5.71 to 7.13, covers tick 6.
  EXPECT_EQ(startingFrames, (std::vector<uint64_t>{0, 1, 2, 4, 5, 7, 8, 9, 11, 12, 14, 15, 16, 18, 19}));
  EXPECT_EQ(front::GifTimeline::LengthOf(70), 100u);    // 998.8 ms
  EXPECT_EQ(front::GifTimeline::LengthOf(7009), 10001u);  // 100.006 s
}

TEST(GifRecorder, DelaysAddUpToTheRealTimeAndEachPictureShowsItsFrame) {
  for (const uint64_t frames : {1u, 2u, 3u, 4u, 7u, 69u, 70u, 71u, 141u, 240u}) {
    SCOPED_TRACE(frames);
    TempDirectory directory;
    const DecodedGif gif = Record(directory, frames, UniformFrame);
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_EQ(gif.width, 320);
    EXPECT_EQ(gif.height, 240);
    EXPECT_FALSE(gif.loops);  // plays once and keeps the end
    EXPECT_LE(std::abs(gif.TotalDelay() - RealCentiseconds(frames)), 1.0) << gif.TotalDelay();
    int start = 0;
    for (size_t picture = 0; picture < gif.pictures.size(); ++picture) {
      SCOPED_TRACE(picture);
      const int delay = gif.pictures[picture].delay;
      if (gif.pictures.size() > 1) {
        EXPECT_GE(delay, 2);
        EXPECT_LE(delay, 3);
      }
      const bool last = picture + 1 == gif.pictures.size();
      // The last picture must show the final frame even when its start falls in an earlier one.
      // Two frames last 2.85 centiseconds, too short for two pictures of 2 each within the
      // tolerance, so a single picture starting at 0 has to show frame 1, not frame 0.
      const int expected = last ? int(frames - 1) : int(std::floor(start * pc::RefreshHz / 100));
      EXPECT_EQ(FrameShownBy(gif.pictures[picture].topLeft), expected);
      start += delay;
    }
  }
}

TEST(GifRecorder, IdenticalFramesBecomeOneLongerPicture) {
  TempDirectory directory;
  // Frames 10..59 repeat frame 10.
  const auto make = [](pc::Frame& frame, uint64_t index) {
    UniformFrame(frame, index >= 10 && index < 60 ? 10 : index);
  };
  const DecodedGif gif = Record(directory, 100, make);
  ASSERT_TRUE(gif.ok) << gif.error;
  EXPECT_LE(std::abs(gif.TotalDelay() - RealCentiseconds(100)), 1.0);
  int start = 0;
  bool merged = false;
  for (const auto& picture : gif.pictures) {
    const int shown = FrameShownBy(picture.topLeft);
    // Frame 10 itself lasts from 14.27 to 15.70 and covers no even centisecond, so the picture
    // starts at tick 16, inside its repeat, frame 11. Frame 60 begins at 85.61, so the next
    // picture starts at tick 86.
    if (shown == 10) {
      merged = true;
      // On screen from frame 10 (14.3 cs) to frame 60 (85.6 cs), on the ticks.
      EXPECT_EQ(start, 16);
      EXPECT_EQ(picture.delay, 86 - 16);
    }
    start += picture.delay;
  }
  // Without this check the loop would also pass if no picture showed frame 10.
  EXPECT_TRUE(merged);
}

// A 16 x 16 square of colour 2 moving over colour 1, and a DAC that fades
// in over the first frames.
void MovingSquare(pc::Frame& frame, uint64_t index) {
  frame.mode = pc::DisplayMode::Unchained;
  frame.number = index + 1;
  frame.pixels.fill(1);
  // The moduli keep the square inside the 320 x 200 frame: with x0 below 300 and y0 below 180, it
  // reaches column 314 and row 194 at most.
  const size_t x0 = 7 * index % 300;
  const size_t y0 = 3 * index % 180;
  for (size_t y = y0; y < y0 + 16; ++y) {
    for (size_t x = x0; x < x0 + 16; ++x) frame.pixels[y * 320 + x] = 2;
  }
  frame.dac.fill(0);
  // Red rises by 8 a frame: frame 7 has 56, and frame 8 would have 64 but is held at 63, the top
  // of the six-bit range.
  const uint8_t level = uint8_t(std::min<uint64_t>(63, index * 8));
  frame.dac[3] = level;      // entry 1: red
  frame.dac[6 + 2] = 63;     // entry 2: blue
}

TEST(GifRecorder, ChangedRectanglesAndLocalColoursRebuildEveryPicture) {
  TempDirectory directory;
  const DecodedGif gif = Record(directory, 60, MovingSquare, true);
  ASSERT_TRUE(gif.ok) << gif.error;
  auto expected = std::make_unique<pc::Frame>();
  int start = 0;
  bool partial = false;
  bool local = false;
  for (size_t picture = 0; picture < gif.pictures.size(); ++picture) {
    SCOPED_TRACE(picture);
    const auto& shown = gif.pictures[picture];
    partial |= shown.width * shown.height < 320 * 240;
    local |= shown.localColours;
    const bool last = picture + 1 == gif.pictures.size();
    MovingSquare(*expected, last ? 59 : uint64_t(std::floor(start * pc::RefreshHz / 100)));
    for (int y = 0; y < 240; ++y) {
      for (int x = 0; x < 320; ++x) {
        // The 200 rows are stretched to 240 by showing one row in every five twice: output rows 0
        // and 1 both read row 0, row 2 reads row 1, and row 239 reads row 199.
        const uint8_t entry = expected->pixels[size_t(y * 200 / 240) * 320 + size_t(x)];
        const uint8_t* rgb = &shown.canvas[(size_t(y) * 320 + size_t(x)) * 3];
        // Only red and blue are compared, as MovingSquare leaves green at 0 in every entry.
        ASSERT_EQ(rgb[0], front::WidenDacComponent(expected->dac[entry * 3u])) << x << "," << y;
        ASSERT_EQ(rgb[2], front::WidenDacComponent(expected->dac[entry * 3u + 2])) << x << "," << y;
      }
    }
    start += shown.delay;
  }
  EXPECT_TRUE(partial);  // once the fade is over, only the square's area changes
  EXPECT_TRUE(local);    // the fade's colours differ from the first frame's
}

TEST(GifRecorder, UncommittedLeavesNothingAndAnEmptyRecordingIsOneBlackPicture) {
  TempDirectory directory;
  {
    GifRecorder recorder(directory / "show.gif", 1);
    auto frame = std::make_unique<pc::Frame>();
    UniformFrame(*frame, 0);
    recorder.Consume(*frame);
  }
  EXPECT_TRUE(directory.Entries().empty());
  {
    GifRecorder recorder(directory / "empty.gif", 2);
    // Commit without any Consume must still give a readable GIF, sized by the scale: 640 x 480 at
    // scale 2.
    recorder.Commit();
  }
  const DecodedGif gif = DecodeGif(directory / "empty.gif");
  ASSERT_TRUE(gif.ok) << gif.error;
  EXPECT_EQ(gif.width, 640);
  ASSERT_EQ(gif.pictures.size(), 1u);
  EXPECT_EQ(gif.finalCanvas, std::vector<uint8_t>(640 * 480 * 3, 0));
}

// Noise over the whole screen and a DAC of its own every frame: no two
// pictures alike, no steady colours, so the pictures held before the
// global table come to its byte limit at --scale 2.
void RestlessFrame(pc::Frame& frame, uint64_t index) {
  frame.mode = pc::DisplayMode::Unchained;
  frame.number = index + 1;
  std::mt19937 noise(uint32_t(index) + 7);
  for (uint8_t& dot : frame.pixels) dot = uint8_t(noise());
  for (uint8_t& component : frame.dac) component = uint8_t(noise() % 64);
}

// The text mode's end screen after a fade.
void TextAfterFade(pc::Frame& frame, uint64_t index) {
  if (index < 20) return MovingSquare(frame, index);
  // The DAC is not set here: text frames keep the colours that MovingSquare left at index 19, with
  // the fade complete. The caller must therefore reuse one frame and make the indices in order.
  frame.mode = pc::DisplayMode::Text03h;
  frame.number = index + 1;
  for (size_t cell = 0; cell < 80 * 25; ++cell) {
    frame.pixels[cell * 2] = uint8_t('A' + cell % 26);
    frame.pixels[cell * 2 + 1] = 0x1E;
  }
}

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Feeds the same frames to GifRecorder and, on this thread, to GifFramePictures and GifEncoder,
// then compares the results byte for byte.
TEST(GifRecorder, CodedInTurnTheBytesAreThoseCodedOnThreads) {
  struct Case {
    const char* name;
    uint64_t frames;
    int scale;
    std::function<void(pc::Frame&, uint64_t)> make;
  };
  // The held picture needs many frames: from frame 30 on, 46,970 of them are alike and last about
  // 67,000 centiseconds, more than the 65,535 that a GIF's 16-bit delay can hold.
  const Case cases[] = {
      {"one frame", 1, 1, UniformFrame},
      {"a frame short of a tick at the end", 71, 1, UniformFrame},
      {"a moving square after a fade", 90, 1, MovingSquare},
      {"text after a fade", 120, 1, TextAfterFade},
      {"a picture held past a GIF's longest delay", 47000, 1,
       [](pc::Frame& frame, uint64_t index) { MovingSquare(frame, std::min<uint64_t>(index, 30)); }},
      {"no steady colours past the held bytes", 110, 2, RestlessFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory directory;
    const auto path = directory / "threads.gif";
    auto frame = std::make_unique<pc::Frame>();
    const PictureSize size = RecordedPictureSize(RecordFormat::Gif, c.scale, false);
    front::GifEncoder encoder({size.width, size.height});
    front::GifFramePictures pictures({size.width, size.height}, encoder);
    RecordedPicture picture(RecordFormat::Gif, c.scale);
    auto last = std::make_unique<pc::Frame>();
    {
      GifRecorder recorder(path, c.scale);
      for (uint64_t index = 0; index < c.frames; ++index) {
        c.make(*frame, index);
        recorder.Consume(*frame);
        // Arrive is asked once for each frame, in order, and tells whether this frame is to be
        // taken. A frame that isn't taken is copied to `last`, because the next turn of the loop
        // overwrites `frame` and the end of the run may still need it.
        if (pictures.Arrive()) {
          pictures.Take(picture.Compose(*frame, frame->number).dacEntries, front::GifColoursFromDac(frame->dac));
        } else {
          *last = *frame;
        }
      }
      recorder.Commit();
    }
    // If the final frame was not taken in the loop, `last` holds it, being the latest one copied;
    // it is added here so the GIF ends on it.
    if (pictures.LastFrameMissing()) {
      pictures.Take(picture.Compose(*last, last->number).dacEntries, front::GifColoursFromDac(last->dac));
    }
    // The pictures are finished before the encoder they were given, so that whatever they still
    // hold can reach it.
    pictures.Finish();
    encoder.Finish();
    const std::vector<uint8_t> threads = FileBytes(path);
    ASSERT_FALSE(threads.empty());
    // Comparing inside EXPECT_TRUE makes a failure print the two sizes instead of both byte
    // vectors.
    EXPECT_TRUE(encoder.bytes() == threads) << encoder.bytes().size() << " bytes in turn, " << threads.size()
                                            << " on threads";
  }
}

TEST(ChangedRect, BoundsEveryDifferingDot) {
  const front::GifSize size{8, 6};
  struct Case {
    std::vector<std::pair<int, int>> changed;
    front::GifRect expected;
  };
  const Case cases[] = {
      {{}, {0, 0, 0, 0}},
      {{{3, 2}}, {3, 2, 1, 1}},
      {{{0, 0}, {7, 5}}, {0, 0, 8, 6}},
      {{{6, 1}, {2, 4}}, {2, 1, 5, 4}},
      {{{5, 3}, {5, 0}}, {5, 0, 1, 4}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> a(48, 7);
    std::vector<uint8_t> b = a;
    // The pictures differ just at the listed dots. Dots (6, 1) and (2, 4) span columns 2 to 6 and
    // rows 1 to 4, hence a 5 x 4 rectangle at (2, 1).
    for (const auto& [x, y] : c.changed) b[size_t(y * 8 + x)] = 9;
    const front::GifRect rect = front::ChangedRect(a.data(), b.data(), size);
    EXPECT_EQ(rect.left, c.expected.left);
    EXPECT_EQ(rect.top, c.expected.top);
    EXPECT_EQ(rect.width, c.expected.width);
    EXPECT_EQ(rect.height, c.expected.height);
  }
}

}  // namespace
}  // namespace app
