// The whole show on the software PC, frame by frame: the path of the window,
// the fades, keys at chosen frames, the page turns and the way out.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "content/bounce_table.h"
#include "content/content.h"
#include "program/scene/glyphs.h"
#include "program/scene/picture.h"
#include "program/show/show.h"
#include "tests/program/show_run.h"

namespace {

using Dac = std::array<uint8_t, 768>;

Dac PicturePalette() {
  Dac dac{};
  std::memcpy(dac.data(), PictureBlock + PicturePaletteOffset, 768);
  return dac;
}

Dac FadedIn(int n) {
  Dac dac = PicturePalette();
  for (uint8_t& c : dac) {
    c = static_cast<uint8_t>(c * n / 120);
  }
  return dac;
}

Dac Halfway() {
  Dac dac = PicturePalette();
  for (uint8_t& c : dac) {
    c = static_cast<uint8_t>((63 + c) / 2);
  }
  return dac;
}

Dac White() {
  Dac dac;
  dac.fill(63);
  return dac;
}

// The SweepPosition that loop frame n (1, 2, ...) shows.
uint16_t PathPosition(uint64_t n) {
  uint64_t m = (n - 1) % 638;
  return static_cast<uint16_t>(m <= 318 ? 1 + m : 639 - m);
}

// Loop frame n of a run (1-based).
const test::ShownFrame& LoopFrame(const test::ShowRun& run, uint64_t n) {
  return run.frames.at(run.LoopFrameOne() + n - 1);
}

// The displayed frame number of loop frame n, for --key-at.
uint64_t Displayed(const test::ShowRun& run, uint64_t n) {
  return LoopFrame(run, n).number;
}

// A short run without keys tells where loop frame 1 falls.
const test::ShowRun& Prologue() {
  static const test::ShowRun run = test::RunWholeShow({{}, 40, true});
  return run;
}

TEST(Show, StartUpIsBlackAndLoopFrameOneIsStartZeroPanningOne) {
  const test::ShowRun& run = Prologue();
  size_t first = run.LoopFrameOne();
  ASSERT_LT(first, run.frames.size());
  EXPECT_GT(first, 0u) << "start-up costs a few refreshes";
  for (size_t i = 0; i <= first; ++i) {
    const pc::Frame& frame = run.pictures[i];
    for (size_t p = 0; p < frame.pixels.size(); ++p) {
      const uint8_t* rgb = &frame.dac[3 * frame.pixels[p]];
      ASSERT_EQ(rgb[0] | rgb[1] | rgb[2], 0) << "frame " << frame.number << " pixel " << p;
    }
  }
  EXPECT_EQ(run.frames[first].startAddress, 0);
  EXPECT_EQ(run.frames[first].panning, 1);
  EXPECT_EQ(run.frames[first].dac, Dac{}) << "the first fade-in upload is all zero";
}

TEST(Show, WindowFollowsThePathOneRefreshPerLoopFrame) {
  uint64_t first = Prologue().frames[Prologue().LoopFrameOne()].number;
  test::ShowRun run = test::RunWholeShow({{}, first + 1300, false});
  for (uint64_t n = 1; n <= 1300; ++n) {
    const test::ShownFrame& frame = LoopFrame(run, n);
    ASSERT_EQ(frame.number, first + n - 1) << "every loop frame takes exactly one refresh";
    uint16_t p = PathPosition(n);
    uint16_t top = BounceTable[static_cast<uint16_t>(p - 1)];
    ASSERT_EQ(frame.mode, pc::DisplayMode::Unchained) << "loop frame " << n;
    ASSERT_EQ(frame.startAddress, top * 160 + p / 4) << "loop frame " << n << " position " << p;
    ASSERT_EQ(frame.panning, p % 4) << "loop frame " << n << " position " << p;
  }
  // Spot checks of the path's ends and its largest start address.
  EXPECT_EQ(LoopFrame(run, 320).startAddress, 240);
  EXPECT_EQ(LoopFrame(run, 320).panning, 0);
  EXPECT_EQ(LoopFrame(run, 173).startAddress, 11243);
  EXPECT_EQ(LoopFrame(run, 639).startAddress, 0);
  EXPECT_EQ(LoopFrame(run, 639).panning, 1);
}

TEST(Show, FadesInOver121FramesThenHolds) {
  uint64_t first = Prologue().frames[Prologue().LoopFrameOne()].number;
  test::ShowRun run = test::RunWholeShow({{}, first + 130, false});
  for (int n = 1; n <= 121; ++n) {
    ASSERT_EQ(LoopFrame(run, static_cast<uint64_t>(n)).dac, FadedIn(n)) << "loop frame " << n;
  }
  for (int n = 122; n <= 130; ++n) {
    ASSERT_EQ(LoopFrame(run, static_cast<uint64_t>(n)).dac, PicturePalette()) << "loop frame " << n;
  }
}

// Where the loop left the unchained mode: the first loop frame not in it.
uint64_t LeaveFrame(const test::ShowRun& run) {
  size_t first = run.LoopFrameOne();
  for (size_t i = first; i < run.frames.size(); ++i) {
    if (run.frames[i].mode != pc::DisplayMode::Unchained) {
      return i - first + 1;
    }
  }
  return 0;
}

TEST(Show, KeyWaitingBeforeTheStart) {
  test::ShowRun run = test::RunWholeShow({{0}, 0, false});
  EXPECT_EQ(LoopFrame(run, 1).dac, Dac{});
  EXPECT_EQ(LoopFrame(run, 2).dac, Halfway());
  EXPECT_EQ(LoopFrame(run, 3).dac, White());
  // Frame 4 sets Leave without an upload and the show leaves in it.
  EXPECT_EQ(LeaveFrame(run), 4u);
  EXPECT_EQ(run.exitCode, 0);
}

TEST(Show, KeyDuringTheFadeInFadesTheFullPaletteToWhite) {
  const test::ShowRun& prologue = Prologue();
  uint64_t at = prologue.frames[prologue.LoopFrameOne()].number + 49;  // loop frame 50
  test::ShowRun run = test::RunWholeShow({{at}, 0, false});
  EXPECT_EQ(LoopFrame(run, 50).dac, FadedIn(50));
  EXPECT_EQ(LoopFrame(run, 51).dac, Halfway()) << "halfway of the full palette, not the dim one";
  EXPECT_EQ(LoopFrame(run, 52).dac, White());
  EXPECT_EQ(LeaveFrame(run), 53u);
}

TEST(Show, KeysDuringTheFadeToWhiteChangeNothingAndStayQueued) {
  const test::ShowRun& prologue = Prologue();
  uint64_t at = prologue.frames[prologue.LoopFrameOne()].number + 199;  // loop frame 200
  test::ShowRun one = test::RunWholeShow({{at}, 0, false});
  test::ShowRun three = test::RunWholeShow({{at, at + 1, at + 2}, 0, false});
  ASSERT_EQ(one.frames.size(), three.frames.size());
  for (size_t i = 0; i < one.frames.size(); ++i) {
    EXPECT_EQ(one.frames[i].dac, three.frames[i].dac) << "frame " << i;
    EXPECT_EQ(one.frames[i].startAddress, three.frames[i].startAddress) << "frame " << i;
  }
  EXPECT_EQ(LeaveFrame(one), 203u);
  EXPECT_EQ(one.keysLeft, 0u);
  EXPECT_EQ(three.keysLeft, 2u) << "exactly one key is read";
}

TEST(Show, PageTurnsAroundTheEndsOfTheSweeps) {
  // After the run, PageCounter tells how many pages were drawn (one at the
  // start, one after each completed sweep).
  struct Case {
    uint64_t keyLoopFrame;  // the key is seen at the end of this loop frame
    uint16_t pageCounter;
    const char* what;
  };
  const Case cases[] = {
      {316, 1, "Leave in frame 319, the last forward frame: no turn follows"},
      {317, 2, "Leave in frame 320, after the turn"},
      {319, 2, "a key in the last forward frame: the turn still follows"},
      {635, 2, "Leave in frame 638, the last backward frame: no turn follows"},
      {636, 3, "Leave in frame 639"},
  };
  const test::ShowRun& prologue = Prologue();
  for (const Case& c : cases) {
    uint64_t at = prologue.frames[prologue.LoopFrameOne()].number + c.keyLoopFrame - 1;
    test::ShowRun run = test::RunWholeShow({{at}, 0, false});
    EXPECT_EQ(LeaveFrame(run), c.keyLoopFrame + 3) << c.what;
    EXPECT_EQ(PageCounter, c.pageCounter) << c.what;
    EXPECT_EQ(LoopFrame(run, c.keyLoopFrame + 1).dac, Halfway()) << c.what;
    EXPECT_EQ(LoopFrame(run, c.keyLoopFrame + 2).dac, White()) << c.what;
  }
}

TEST(Show, PagesFollowZeroToSixThenZero) {
  // Seven completed sweeps draw pages 1..6 and 0 again: the counter is back
  // at 1 after the eighth turn.
  const test::ShowRun& prologue = Prologue();
  uint64_t first = prologue.frames[prologue.LoopFrameOne()].number;
  test::ShowRun run = test::RunWholeShow({{}, first + 7 * 319 + 5, false});
  EXPECT_EQ(PageCounter, 1);
  test::ShowRun six = test::RunWholeShow({{}, first + 6 * 319 + 5, false});
  EXPECT_EQ(PageCounter, 0) << "after the turn that draws page 6";
}

TEST(Show, EndsWithTheEndScreenAndTwentyTwoLineFeeds) {
  test::ShowRun run = test::RunWholeShow({{0}, 0, false});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.dosOutput, std::string(22, '\n'));
  EXPECT_EQ(std::memcmp(run.textMemory.data(), EndScreen, 4000), 0);
  EXPECT_EQ(run.cursorRow, 22);
  EXPECT_EQ(run.cursorColumn, 0);
  EXPECT_EQ(run.frames.back().mode, pc::DisplayMode::Text03h);
  EXPECT_EQ(EndScreenIceColours, 0);
  EXPECT_TRUE(run.textBlink) << "the built-in end screen leaves blinking as mode 03h sets it";
}

}  // namespace

namespace {

// The virtual screen as the scene should stand once page `page` is drawn,
// built here independently of the program's drawing code: the picture from
// its tokens, the stars from the generator, the page's glyph cells.
std::vector<uint8_t> ExpectedScene(int page) {
  std::vector<uint8_t> screen(640 * 409, 0);
  size_t cursor = PictureStreamOffset;
  for (int plane = 0; plane < 4; ++plane) {
    for (int k = 0; k < PlaneBytes;) {
      uint8_t token = PictureBlock[cursor++];
      int length = 1;
      uint8_t value = token;
      if (token > 192) {
        length = token - 192;
        value = PictureBlock[cursor++];
      }
      for (int i = 0; i < length; ++i, ++k) {
        screen[640 * (40 + k / 160) + 4 * (k % 160) + plane] = value;
      }
    }
  }
  uint16_t seed = 0;
  for (int n = 0; n < 2400;) {
    seed = static_cast<uint16_t>(seed + 0x9248);
    seed = static_cast<uint16_t>((seed >> 3) | (seed << 13));
    if (seed > 43200) {
      continue;
    }
    int plane = n % 3;
    uint8_t& pixel = screen[640 * (seed / 160) + 4 * (seed % 160) + plane];
    if (pixel == 0) {
      pixel = static_cast<uint8_t>(255 - 2 * plane);
    }
    ++n;
  }
  for (int i = 0; i < 120; ++i) {
    uint8_t code = TextPages[120 * page + i];
    int left = 156 + 8 * (i % 40);
    int top = 212 + 11 * (i / 40);
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        screen[640 * (top + r) + left + c] = GlyphSet[64 * code + 8 * r + c];
      }
    }
  }
  return screen;
}

TEST(Show, FramesShowTheLogoStarsAndEachPageInTurn) {
  const test::ShowRun& prologue = Prologue();
  uint64_t first = prologue.frames[prologue.LoopFrameOne()].number;
  // In sweep k the window passes position 156 (top row 70: rows 70..269,
  // columns 156..475, the text lines whole) at loop frame n_k.
  std::vector<uint64_t> loopFrames;
  for (uint64_t k = 0; k < 8; ++k) {
    loopFrames.push_back(k % 2 == 0 ? 638 * (k / 2) + 156 : 638 * (k / 2) + 484);
  }
  test::ShowOptions options{{}, first + loopFrames.back(), false, {}};
  for (uint64_t n : loopFrames) {
    options.keep.push_back(first + n - 1);
  }
  test::ShowRun run = test::RunWholeShow(options);
  ASSERT_EQ(run.pictures.size(), loopFrames.size());
  for (size_t k = 0; k < loopFrames.size(); ++k) {
    const pc::Frame& frame = run.pictures[k];
    ASSERT_EQ(PathPosition(loopFrames[k]), 156);
    int page = static_cast<int>(k % 7);
    std::vector<uint8_t> scene = ExpectedScene(page);
    int mismatches = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        mismatches += frame.pixels[320 * y + x] != scene[640 * (70 + y) + 156 + x];
      }
    }
    EXPECT_EQ(mismatches, 0) << "sweep " << k << ", page " << page;
    EXPECT_EQ(frame.dac, PicturePalette()) << "sweep " << k;
  }
  // Some known pixels: star 3 at virtual (400, 200) in colour 255.
  EXPECT_EQ(run.pictures[0].pixels[320 * (200 - 70) + (400 - 156)], 255);
}

// A frame that nobody reads is not composed; those that are read come out
// exactly as when every frame is composed, in both modes of the run.
TEST(Show, FramesComposedOnlyWhenReadAreTheSameFrames) {
  test::ShowOptions every{{900}, 0, false, {1, 2, 150, 640, 901, 902, 903, 904, 950, 980}};
  test::ShowOptions onlyKept = every;
  onlyKept.composeOnlyKept = true;
  const test::ShowRun all = test::RunWholeShow(every);
  const test::ShowRun some = test::RunWholeShow(onlyKept);
  ASSERT_EQ(all.pictures.size(), every.keep.size()) << "the run reaches frame 980";
  EXPECT_GT(all.frames.size(), some.frames.size());
  ASSERT_EQ(some.pictures.size(), every.keep.size());
  bool unchained = false, mode13h = false;
  for (size_t i = 0; i < all.pictures.size(); ++i) {
    EXPECT_TRUE(all.pictures[i] == some.pictures[i]) << "frame " << every.keep[i];
    unchained = unchained || all.pictures[i].mode == pc::DisplayMode::Unchained;
    mode13h = mode13h || all.pictures[i].mode == pc::DisplayMode::Mode13h;
  }
  EXPECT_TRUE(unchained && mode13h);
  EXPECT_EQ(some.dosOutput, all.dosOutput);
}

}  // namespace
