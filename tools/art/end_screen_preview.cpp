#include "tools/art/end_screen_preview.h"

#include <png.h>

#include <memory>

#include "front/display_colours.h"
#include "front/screen_picture.h"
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
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), width * 3, nullptr)) {
    png_image_free(&image);
    return Problem{"", std::string("cannot make the preview: ") + image.message};
  }
  Bytes png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), width * 3, nullptr)) {
    png_image_free(&image);
    return Problem{"", std::string("cannot make the preview: ") + image.message};
  }
  png.resize(size);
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
