// The end screen's preview against the program itself: the whole show run
// to its end on a software PC shows what the preview shows.
#include "tools/art/end_screen_preview.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "content/content.h"
#include "front/display_colours.h"
#include "front/screen_picture.h"
#include "pc/frame.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "program/show/show.h"

namespace tools {
namespace {

constexpr uint16_t SpaceBar = 0x3920;

std::vector<uint8_t> DecodedRgb(const Bytes& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> rgb;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    ADD_FAILURE() << "not a PNG: " << image.message;
    return rgb;
  }
  image.format = PNG_FORMAT_RGB;
  EXPECT_EQ(image.width, uint32_t(PreviewWidth));
  EXPECT_EQ(image.height, uint32_t(PreviewHeight));
  rgb.resize(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
  return rgb;
}

// The whole show with a key waiting from the start, to its end screen, as
// the window draws it in the cursor's lit phase.
std::vector<uint8_t> ShowsEndScreen() {
  pc::Machine machine;
  machine.keyboard().Push(SpaceBar);
  EXPECT_EQ(machine.Run(&RunShow), 0);
  auto frame = std::make_unique<pc::Frame>();
  machine.ComposeNow(*frame);
  front::ScreenPicture picture;
  std::vector<uint8_t> rgb;
  front::PictureToRgb(picture.Compose(*frame, 0), frame->dac, rgb);
  return rgb;
}

TEST(EndScreenPreview, ShowsWhatTheShowLeavesAndLeavesTheTablesAsTheyWere) {
  const Bytes builtIn(std::begin(EndScreen), std::end(EndScreen));
  const uint8_t builtInIce = EndScreenIceColours;
  // A cell with attribute bit 7 (yellow on red), and others of every attribute.
  Bytes cells = builtIn;
  for (size_t cell = 0; cell < 256; ++cell) {
    cells[2 * cell] = uint8_t('A' + cell % 26);
    cells[2 * cell + 1] = uint8_t(cell);
  }
  cells[1] = 0xCE;
  for (bool ice : {false, true}) {
    SCOPED_TRACE(ice ? "iCE colours" : "blink");
    const Result<Bytes> preview = PreviewEndScreen(cells, ice);
    ASSERT_TRUE(preview.ok()) << preview.problem().rule;
    EXPECT_EQ(Bytes(std::begin(EndScreen), std::end(EndScreen)), builtIn);
    EXPECT_EQ(EndScreenIceColours, builtInIce);

    std::copy(cells.begin(), cells.end(), EndScreen);
    EndScreenIceColours = ice ? 1 : 0;
    const std::vector<uint8_t> shown = ShowsEndScreen();
    std::copy(builtIn.begin(), builtIn.end(), EndScreen);
    EndScreenIceColours = builtInIce;
    EXPECT_TRUE(DecodedRgb(preview.value()) == shown) << "the preview differs from the show";
  }
}

// With the screen's own palette and font: the preview loads them as the
// show does, draws in them, and puts the tables back.
TEST(EndScreenPreview, ShowsAnOwnPaletteAndFontAsTheShowDoes) {
  Bytes cells(std::begin(EndScreen), std::end(EndScreen));
  Bytes palette(48), font(4096);
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = uint8_t((i * 13 + 2) % 64);
  for (size_t i = 0; i < font.size(); ++i) font[i] = uint8_t(i * 73 + (i >> 5));
  uint8_t* looks = PictureBlock + PictureBlockSize;
  const Bytes after(looks, looks + 48 + 4096);
  const Result<Bytes> preview = PreviewEndScreen(cells, false, palette, font);
  ASSERT_TRUE(preview.ok()) << preview.problem().rule;
  EXPECT_EQ(EndScreenLoads, 0);
  EXPECT_EQ(Bytes(looks, looks + 48 + 4096), after) << "what lies after the picture block is put back";
  const Result<Bytes> plain = PreviewEndScreen(cells, false);
  ASSERT_TRUE(plain.ok());
  EXPECT_NE(DecodedRgb(preview.value()), DecodedRgb(plain.value()));

  std::copy(palette.begin(), palette.end(), looks);
  std::copy(font.begin(), font.end(), looks + 48);
  EndScreenLoads = EndScreenOwnPalette | EndScreenOwnFont;
  const std::vector<uint8_t> shown = ShowsEndScreen();
  EndScreenLoads = 0;
  std::copy(after.begin(), after.end(), looks);
  EXPECT_TRUE(DecodedRgb(preview.value()) == shown) << "the preview differs from the show";
}

}  // namespace
}  // namespace tools
