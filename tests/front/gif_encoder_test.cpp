// The GIF coder: its LZW codes decoded by giflib back to the very indices
// (with either clearing, every code size, free dots as their colour or the
// transparent index), and animations decoded back to every screen they
// were made of, with the ways it chooses (small tables, transparency).
#include "front/gif/gif_encoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "front/gif/gif_global_table.h"
#include "front/gif/gif_lzw.h"
#include "tests/support/gif_decode.h"
#include "tests/support/temp_directory.h"

namespace front {
namespace {

using app_test::DecodedGif;
using app_test::DecodeGif;
using app_test::TempDirectory;

// Entry i is a colour of its own, so that a decoded dot names its index.
GifColours DistinctColours() {
  GifColours colours;
  for (unsigned i = 0; i < 256; ++i) {
    colours[i * 3] = uint8_t(i);
    colours[i * 3 + 1] = uint8_t(255 - i);
    colours[i * 3 + 2] = uint8_t(i ^ 0x55);
  }
  return colours;
}

DecodedGif DecodeBytes(const TempDirectory& directory, const std::vector<uint8_t>& bytes) {
  const auto path = directory / "coded.gif";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return {};
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return DecodeGif(path, true);
}

// One picture over the whole screen straight from the LZW coder.
std::vector<uint8_t> OnePicture(GifSize size, const LzwDots& dots, LzwClearing clearing) {
  std::vector<uint8_t> bytes;
  AppendGifHeader(size, DistinctColours(), bytes);
  if (dots.transparent >= 0) {
    const uint8_t control[] = {0x21, 0xF9, 0x04, 0x05, 0, 0, uint8_t(dots.transparent), 0};
    bytes.insert(bytes.end(), control, control + sizeof control);
  }
  const uint8_t descriptor[] = {0x2C, 0, 0, 0, 0, uint8_t(size.width), uint8_t(size.width >> 8),
                                uint8_t(size.height), uint8_t(size.height >> 8), 0};
  bytes.insert(bytes.end(), descriptor, descriptor + sizeof descriptor);
  LzwCoder coder;
  coder.Code(dots, clearing, bytes);
  AppendGifTrailer(bytes);
  return bytes;
}

int IndexOf(const uint8_t* rgb) { return rgb[0]; }

TEST(GifLzw, GiflibDecodesTheIndicesWithEitherClearingAndEveryCodeSize) {
  struct Case {
    const char* name;
    int codeSize;
    int colours;  // indices drawn from 0 .. colours - 1
    int runs;     // each index repeated this often
  };
  const Case cases[] = {
      {"two colours, noise", 2, 2, 1},     {"four colours in runs", 2, 4, 7},
      {"sixteen, noise", 4, 16, 1},        {"72 colours in runs of 3", 7, 72, 3},
      {"256 colours, noise", 8, 256, 1},   {"one colour throughout", 8, 1, 1},
      {"256 colours in long runs", 8, 256, 40},
  };
  const GifSize size{300, 200};  // 60,000 dots: the table fills many times
  TempDirectory directory;
  for (const Case& c : cases) {
    std::mt19937 random(7);
    std::vector<uint8_t> indices(size_t(size.width * size.height));
    for (size_t at = 0; at < indices.size(); at += size_t(c.runs)) {
      const uint8_t index = uint8_t(random() % unsigned(c.colours));
      for (size_t k = at; k < at + size_t(c.runs) && k < indices.size(); ++k) indices[k] = index;
    }
    for (const LzwClearing clearing : {LzwClearing::WhenFull, LzwClearing::WhenWorse}) {
      SCOPED_TRACE(std::string(c.name) + (clearing == LzwClearing::WhenFull ? ", clear when full" : ", clear when worse"));
      LzwDots dots;
      dots.indices = indices.data();
      dots.count = indices.size();
      dots.minimumCodeSize = c.codeSize;
      const DecodedGif gif = DecodeBytes(directory, OnePicture(size, dots, clearing));
      ASSERT_TRUE(gif.ok) << gif.error;
      ASSERT_EQ(gif.pictures.size(), 1u);
      for (size_t at = 0; at < indices.size(); ++at) {
        ASSERT_EQ(IndexOf(&gif.finalCanvas[at * 3]), indices[at]) << "dot " << at;
      }
    }
  }
}

TEST(GifLzw, AFreeDotIsItsColourOrTransparentAndNoOtherIsTransparent) {
  const GifSize size{256, 100};
  std::mt19937 random(11);
  std::vector<uint8_t> indices(size_t(size.width * size.height));
  std::vector<uint8_t> free(indices.size());
  for (size_t at = 0; at < indices.size(); ++at) {
    indices[at] = uint8_t(1 + random() % 200);
    // Long stretches of free dots with a few fixed ones among them.
    free[at] = (at / 300) % 3 != 0 && random() % 17 != 0;
  }
  TempDirectory directory;
  for (const LzwClearing clearing : {LzwClearing::WhenFull, LzwClearing::WhenWorse}) {
    LzwDots dots;
    dots.indices = indices.data();
    dots.free = free.data();
    dots.transparent = 0;
    dots.count = indices.size();
    const std::vector<uint8_t> bytes = OnePicture(size, dots, clearing);
    // Decoded over a canvas of colour 0 (the GIF's background is never
    // drawn: DecodeGif starts from black, which no index here has).
    const DecodedGif gif = DecodeBytes(directory, bytes);
    ASSERT_TRUE(gif.ok) << gif.error;
    size_t transparent = 0;
    for (size_t at = 0; at < indices.size(); ++at) {
      const uint8_t* rgb = &gif.finalCanvas[at * 3];
      const bool shownThrough = rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0;
      if (shownThrough) {
        ASSERT_TRUE(free[at]) << "dot " << at;
        ++transparent;
      } else {
        ASSERT_EQ(IndexOf(rgb), indices[at]) << "dot " << at;
      }
    }
    EXPECT_GT(transparent, indices.size() / 3);  // the free noise became runs
    dots.free = nullptr;
    dots.transparent = -1;
    EXPECT_LT(bytes.size() * 2, OnePicture(size, dots, clearing).size());
  }
}

struct Screen {
  std::vector<uint8_t> dots;
  GifColours colours;
};

// Codes `screens` one after another, decodes them, and checks every
// picture's canvas against its screen.
DecodedGif CodeAndCheck(GifSize size, const std::vector<Screen>& screens) {
  GifEncoder encoder(size);
  for (const Screen& screen : screens) encoder.AddPicture(screen.dots.data(), screen.colours, 2);
  encoder.Finish();
  TempDirectory directory;
  DecodedGif gif = DecodeBytes(directory, encoder.bytes());
  EXPECT_TRUE(gif.ok) << gif.error;
  if (!gif.ok) return gif;
  EXPECT_EQ(gif.width, size.width);
  EXPECT_EQ(gif.height, size.height);
  EXPECT_EQ(gif.pictures.size(), screens.size());
  for (size_t picture = 0; picture < screens.size() && picture < gif.pictures.size(); ++picture) {
    const Screen& screen = screens[picture];
    EXPECT_EQ(gif.pictures[picture].delay, 2);
    for (size_t at = 0; at < screen.dots.size(); ++at) {
      const uint8_t* rgb = &gif.pictures[picture].canvas[at * 3];
      const uint8_t* expected = &screen.colours[screen.dots[at] * 3u];
      if (rgb[0] != expected[0] || rgb[1] != expected[1] || rgb[2] != expected[2]) {
        ADD_FAILURE() << "picture " << picture << ", dot " << at;
        return gif;
      }
    }
  }
  return gif;
}

TEST(GifEncoder, EveryScreenDecodesBackWhicheverWayItIsCoded) {
  const GifSize size{96, 60};
  const size_t dots = size_t(size.width * size.height);
  std::mt19937 random(3);
  const GifColours distinct = DistinctColours();
  auto noise = [&](unsigned colours) {
    std::vector<uint8_t> out(dots);
    for (uint8_t& dot : out) dot = uint8_t(random() % colours);
    return out;
  };
  struct Case {
    const char* name;
    std::vector<Screen> screens;
  };
  std::vector<Case> cases;
  {
    Screen first{noise(256), distinct};
    Screen second = first;
    for (int k = 0; k < 50; ++k) second.dots[random() % dots] = uint8_t(random());
    cases.push_back({"noise in 256 colours, then a few dots change", {first, second}});
  }
  {
    Screen first{noise(3), distinct};
    Screen second{noise(3), distinct};
    cases.push_back({"three colours, all new", {first, second}});
  }
  {
    // The same indices in other colours: a fade, judged by colour.
    Screen first{noise(40), distinct};
    Screen second = first;
    for (unsigned i = 0; i < 20; ++i) second.colours[i * 3] = uint8_t(second.colours[i * 3] / 2);
    cases.push_back({"half the colours fade", {first, second}});
  }
  {
    Screen first{noise(200), distinct};
    cases.push_back({"the same screen again", {first, first, first}});
  }
  {
    // Entries 100..199 repeat the colours of 0..99.
    GifColours twins = distinct;
    for (unsigned i = 100; i < 200; ++i) {
      for (unsigned c = 0; c < 3; ++c) twins[i * 3 + c] = twins[(i - 100) * 3 + c];
    }
    Screen first{noise(200), twins};
    Screen second = first;
    for (size_t at = 0; at < dots; at += 7) second.dots[at] = uint8_t(second.dots[at] % 100 + 100);
    for (size_t at = 0; at < dots; at += 13) second.dots[at] = 3;
    cases.push_back({"twin entries swapped for one another", {first, second}});
  }
  {
    Screen black{std::vector<uint8_t>(dots, 0), GifColours{}};
    Screen shown{noise(256), distinct};
    cases.push_back({"from black to a new palette", {black, shown}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CodeAndCheck(size, c.screens);
  }
}

TEST(GifEncoder, FewChangedDotsOverNoiseAreCodedOverATransparentRest) {
  const GifSize size{160, 100};
  const size_t dots = size_t(size.width * size.height);
  // Noise of 254 colours (the whole table) and of 40 (a table of its own).
  for (const unsigned colours : {254u, 40u}) {
    SCOPED_TRACE(colours);
    std::mt19937 random(5);
    Screen first{std::vector<uint8_t>(dots), DistinctColours()};
    for (uint8_t& dot : first.dots) dot = uint8_t(2 + random() % colours);
    // Two dots in opposite corners change: the rectangle is the whole screen.
    Screen second = first;
    second.dots[0] = 0;
    second.dots[dots - 1] = 1;
    const DecodedGif gif = CodeAndCheck(size, {first, second});
    ASSERT_EQ(gif.pictures.size(), 2u);
    EXPECT_FALSE(gif.pictures[0].transparent);
    EXPECT_TRUE(gif.pictures[1].transparent);
    EXPECT_EQ(gif.pictures[1].width * gif.pictures[1].height, int(dots));
  }
}

TEST(GifEncoder, FewColoursGetATableOfTheirOwnAndNothingChangedIsOneDot) {
  const GifSize size{64, 64};
  const size_t dots = size_t(size.width * size.height);
  const GifColours distinct = DistinctColours();
  Screen first{std::vector<uint8_t>(dots, 9), distinct};
  for (size_t at = 0; at < dots; at += 5) first.dots[at] = 200;
  Screen second = first;
  for (int y = 10; y < 20; ++y) {
    for (int x = 30; x < 34; ++x) second.dots[size_t(y * 64 + x)] = 17;
  }
  const DecodedGif gif = CodeAndCheck(size, {first, second, second});
  ASSERT_EQ(gif.pictures.size(), 3u);
  // Two colours of 256: the first picture brings a table of its own.
  EXPECT_TRUE(gif.pictures[0].localColours);
  const app_test::GifPicture& changed = gif.pictures[1];
  EXPECT_EQ((std::vector<int>{changed.left, changed.top, changed.width, changed.height}),
            (std::vector<int>{30, 10, 4, 10}));
  EXPECT_EQ(gif.pictures[2].width * gif.pictures[2].height, 1);
}

// A black start, a fade, then the same colours in entries that move about
// (a palette rotation): once they have stayed for GifGlobalTable's steady
// pictures, the global table holds them and pictures bring no table.
TEST(GifEncoder, ASettledShowsPicturesUseTheGlobalTable) {
  const GifSize size{64, 40};
  const size_t dots = size_t(size.width * size.height);
  std::vector<Screen> screens;
  screens.push_back({std::vector<uint8_t>(dots, 0), GifColours{}});
  screens.push_back(screens.back());
  auto colourful = [&](uint8_t level, unsigned turn, unsigned shift) {
    Screen screen{std::vector<uint8_t>(dots), GifColours{}};
    for (unsigned entry = 0; entry < 40; ++entry) {
      const unsigned colour = (entry + turn) % 40;  // entry `entry` shows colour `colour`
      screen.colours[entry * 3] = uint8_t(colour * 6 * level / 8);
      screen.colours[entry * 3 + 1] = uint8_t(200 * level / 8);
      screen.colours[entry * 3 + 2] = uint8_t(colour * level / 8);
    }
    for (size_t at = 0; at < dots; ++at) {
      // The dot shows colour (at / 3 + shift) % 40 whatever the turn.
      const unsigned colour = unsigned(at / 3 + shift) % 40;
      screen.dots[at] = uint8_t((colour + 40 - turn % 40) % 40);
    }
    return screen;
  };
  for (uint8_t level = 1; level < 8; ++level) screens.push_back(colourful(level, 0, level));
  for (unsigned turn = 0; turn < 20; ++turn) screens.push_back(colourful(8, turn * 3, turn));
  const DecodedGif gif = CodeAndCheck(size, screens);
  ASSERT_EQ(gif.pictures.size(), screens.size());
  const size_t settled = 9 + GifGlobalTable::SteadyPictures - 1;  // the picture that chooses it
  for (size_t picture = 0; picture < screens.size(); ++picture) {
    SCOPED_TRACE(picture);
    EXPECT_EQ(gif.pictures[picture].localColours, picture < settled);
  }
}

// Colours that never settle: the pictures are held only up to HeldBytes,
// then the header and they are written, and the GIF still decodes.
TEST(GifEncoder, PicturesHeldForTheGlobalTableAreBoundedInBytes) {
  const GifSize size{640, 480};
  const size_t dots = size_t(size.width * size.height);
  std::mt19937 random(9);
  GifEncoder encoder(size);
  std::vector<uint8_t> screen(dots);
  size_t added = 0;
  while (encoder.bytes().empty()) {
    ASSERT_LT(added, 200u);
    for (uint8_t& dot : screen) dot = uint8_t(random());
    GifColours colours = DistinctColours();
    colours[0] = uint8_t(added);  // a new palette every picture
    encoder.AddPicture(screen.data(), colours, 2);
    ++added;
  }
  // Out at the picture after the held ones reached the bound, long before
  // HeldPictures: the header, those held, and that picture.
  EXPECT_LT(added, GifGlobalTable::HeldPictures);
  EXPECT_GE(encoder.bytes().size(), GifGlobalTable::HeldBytes);
  EXPECT_LE(encoder.bytes().size(), GifGlobalTable::HeldBytes + 4 * dots);
  encoder.Finish();
  TempDirectory directory;
  const DecodedGif gif = DecodeBytes(directory, encoder.bytes());
  ASSERT_TRUE(gif.ok) << gif.error;
  EXPECT_EQ(gif.pictures.size(), added);
}

TEST(GifGlobalTable, TheSettledColoursComeFirstThenTheRestOfThePalette) {
  GifColours colours{};
  for (unsigned entry = 0; entry < 256; ++entry) colours[entry * 3] = uint8_t(entry / 2);  // twins
  const std::vector<uint8_t> dots = {9, 8, 200, 9, 201};
  GifGlobalTable table;
  for (size_t offer = 1; offer < GifGlobalTable::SteadyPictures; ++offer) {
    EXPECT_FALSE(table.Offer(dots.data(), dots.size(), colours)) << offer;
  }
  ASSERT_TRUE(table.Offer(dots.data(), dots.size(), colours));
  ASSERT_TRUE(table.chosen());
  EXPECT_FALSE(table.Offer(dots.data(), dots.size(), colours));
  // Shown: entries 8 and 9 (red 4), 200 and 201 (red 100); then red 0, 1, 2, ...
  const std::vector<uint8_t> reds = {4, 100, 0, 1, 2, 3, 5};
  for (size_t entry = 0; entry < reds.size(); ++entry) {
    EXPECT_EQ(table.table()[entry * 3], reds[entry]) << entry;
  }
  EXPECT_EQ(table.table()[127 * 3], 127);  // 128 reds in all, then black
  EXPECT_EQ(table.table()[128 * 3], 0);
}

}  // namespace
}  // namespace front
