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

}  // namespace
}  // namespace tools
