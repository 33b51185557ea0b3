#include "tools/art/end_screen_preview.h"

#include <memory>
#include <optional>
#include <string>

#include "front/display_colours.h"
#include "front/screen_picture.h"
#include "host/png_encoder.h"
#include "pc/frame.h"
#include "pc/machine.h"
#include "tools/art/end_screen.h"

namespace tools {
namespace {

constexpr uint8_t TextMode = 0x03;
constexpr uint16_t TextSegment = 0xB800;
constexpr uint8_t LineFeed = 0x0A;
constexpr int LineFeedsToCursorRow = 22;
constexpr uint8_t BrightBackgrounds = 0x00;

Result<Bytes> EncodePng(int width, int height, const std::vector<uint8_t>& rgb) {
  Bytes png;
  if (std::optional<std::string> failure = host::EncodePng(
          {width, height, rgb.data()}, {host::PngPacking::Smallest, true}, png)) {
    return Problem{"", "cannot make the preview: " + *failure};
  }
  return png;
}

}  // namespace

Result<Bytes> PreviewEndScreen(const Bytes& cells, bool iceColours) {
  pc::Machine machine;
  machine.SetVideoMode(TextMode);
  for (int i = 0; i < LineFeedsToCursorRow; ++i) {
    machine.WriteCharacter(LineFeed);
  }
  machine.CopyBytes(TextSegment, 0, cells.data(), static_cast<uint16_t>(EndScreenBytes));
  if (iceColours) {
    machine.SetBlinkEnable(BrightBackgrounds);
  }
  auto frame = std::make_unique<pc::Frame>();
  machine.ComposeNow(*frame);
  app::ScreenPicture picture;
  app::PictureView view = picture.Compose(*frame, 0);
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(3 * view.width * view.height));
  for (int dot = 0; dot < view.width * view.height; ++dot) {
    const uint8_t* colour = &frame->dac[static_cast<size_t>(3 * view.dacEntries[dot])];
    for (int component = 0; component < 3; ++component) {
      rgb.push_back(app::WidenDacComponent(colour[component]));
    }
  }
  return EncodePng(view.width, view.height, rgb);
}

}  // namespace tools
