// The show with an end screen that has its own palette and font: the way
// out loads them through the BIOS (attribute colour i on DAC entry i, which
// holds the screen's colour i; 256 glyphs of 16 lines), and every frame
// before the end screen, and its cells, stay as they are without them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "content/content.h"
#include "front/text/text_renderer.h"
#include "tests/program/show_run.h"

namespace {

const std::array<uint8_t, EndScreenPaletteBytes>& Palette() {
  static const std::array<uint8_t, EndScreenPaletteBytes> palette = [] {
    std::array<uint8_t, EndScreenPaletteBytes> made{};
    for (size_t i = 0; i < made.size(); ++i) made[i] = static_cast<uint8_t>((i * 23 + 7) % 64);
    return made;
  }();
  return palette;
}

const std::array<uint8_t, EndScreenFontBytes>& Font() {
  static const std::array<uint8_t, EndScreenFontBytes> font = [] {
    std::array<uint8_t, EndScreenFontBytes> made{};
    for (size_t i = 0; i < made.size(); ++i) made[i] = static_cast<uint8_t>(i * 91 + (i >> 4));
    return made;
  }();
  return font;
}

// The end screen's looks in the program's tables while it lives.
class LooksInTables {
 public:
  explicit LooksInTables(uint8_t loads) {
    uint8_t* looks = PictureBlock + PictureBlockSize;
    std::copy(looks, looks + sizeof saved_, saved_);
    if (loads & EndScreenOwnPalette) {
      looks = std::copy(Palette().begin(), Palette().end(), looks);
    }
    if (loads & EndScreenOwnFont) {
      std::copy(Font().begin(), Font().end(), looks);
    }
    EndScreenLoads = loads;
  }
  ~LooksInTables() {
    EndScreenLoads = 0;
    std::copy(std::begin(saved_), std::end(saved_), PictureBlock + PictureBlockSize);
  }

 private:
  uint8_t saved_[EndScreenPaletteBytes + EndScreenFontBytes];
};

const test::ShowOptions KeyAtOnce{{0}, 0, false, {}};

TEST(EndScreenLooks, TheBuiltInEndScreenLoadsNothing) { EXPECT_EQ(EndScreenLoads, 0); }

TEST(EndScreenLooks, TheLeaveLoadsThemAndChangesNothingElse) {
  test::ShowRun plain = test::RunWholeShow(KeyAtOnce);
  struct Case {
    const char* name;
    uint8_t loads;
  };
  for (const Case& c : {Case{"palette", EndScreenOwnPalette}, Case{"font", EndScreenOwnFont},
                        Case{"both", EndScreenOwnPalette | EndScreenOwnFont}}) {
    SCOPED_TRACE(c.name);
    test::ShowRun run = [&] {
      LooksInTables looks(c.loads);
      return test::RunWholeShow(KeyAtOnce);
    }();
    bool palette = c.loads & EndScreenOwnPalette;
    bool font = c.loads & EndScreenOwnFont;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.dosOutput, std::string(22, '\n'));
    EXPECT_EQ(run.textMemory, plain.textMemory) << "the cells are the screen's own";
    EXPECT_EQ(run.cursorRow, 22);
    // Loading a font takes a tenth of a refresh: one more text frame may
    // come before the program ends.
    ASSERT_GE(run.frames.size(), plain.frames.size());
    ASSERT_LE(run.frames.size(), plain.frames.size() + 1);
    for (size_t i = 0; i + 1 < plain.frames.size(); ++i) {
      ASSERT_EQ(run.frames[i].mode, plain.frames[i].mode) << "frame " << i;
      ASSERT_EQ(run.frames[i].startAddress, plain.frames[i].startAddress) << "frame " << i;
      ASSERT_EQ(run.frames[i].dac, plain.frames[i].dac) << "frame " << i;
    }
    ASSERT_EQ(run.frames.back().mode, pc::DisplayMode::Text03h);
    std::array<uint8_t, 16> direct{};
    for (uint8_t i = 0; i < 16; ++i) direct[i] = i;
    if (palette) {
      EXPECT_TRUE(std::equal(Palette().begin(), Palette().end(), run.dac.begin())) << "DAC entries 0..15";
      EXPECT_TRUE(std::equal(run.dac.begin() + 48, run.dac.end(), plain.dac.begin() + 48));
      EXPECT_EQ(run.textColours, direct);
    } else {
      EXPECT_EQ(run.dac, plain.dac);
      EXPECT_EQ(run.textColours, plain.textColours);
    }
    if (font) {
      EXPECT_TRUE(std::equal(Font().begin(), Font().end(), run.textFont.begin()));
    } else {
      EXPECT_EQ(run.textFont, plain.textFont);
    }
  }
}

// The text picture of what the program left: each cell's dots from the
// loaded glyph, in the loaded colours.
TEST(EndScreenLooks, TheTextPictureDrawsTheLoadedGlyphsInTheLoadedColours) {
  test::ShowRun run = [&] {
    LooksInTables looks(EndScreenOwnPalette | EndScreenOwnFont);
    return test::RunWholeShow(KeyAtOnce);
  }();
  static pc::Frame left;
  left.mode = pc::DisplayMode::Text03h;
  std::copy(run.textMemory.begin(), run.textMemory.end(), left.text.begin());
  left.textColours = run.textColours;
  left.textFont = run.textFont;
  left.dac = run.dac;
  left.textBlink = run.textBlink;
  static std::array<uint8_t, front::TextPictureDots> dots;
  front::RenderTextScreen(left, 0, dots);
  size_t checked = 0;
  for (int row = 0; row < 22; ++row) {
    for (int column = 0; column < 80; ++column) {
      uint8_t character = run.textMemory[static_cast<size_t>(2 * (row * 80 + column))];
      uint8_t attribute = run.textMemory[static_cast<size_t>(2 * (row * 80 + column) + 1)];
      if (attribute & 0x80) continue;  // blinking cells change with the phase
      for (int line = 0; line < 16; ++line) {
        uint8_t bits = Font()[static_cast<size_t>(character * 16 + line)];
        for (int x = 0; x < 8; ++x) {
          uint8_t expected = (bits & (0x80 >> x)) ? attribute & 0x0F : attribute >> 4;
          ASSERT_EQ(dots[static_cast<size_t>((row * 16 + line) * front::TextPictureWidth + column * 9 + x)], expected)
              << "row " << row << ", column " << column << ", line " << line << ", dot " << x;
        }
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000u);
}

}  // namespace
