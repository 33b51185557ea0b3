#include "front/gif/gif_encoder.h"

#include <gif_lib.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "front/display_colours.h"

namespace front {
namespace {

int WriteToBytes(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + count);
  return count;
}

struct MapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapDeleter>;

ColourMap MakeMap(const GifColours& colours) {
  GifColorType entries[256];
  for (int entry = 0; entry < 256; ++entry) {
    entries[entry] = {colours[entry * 3], colours[entry * 3 + 1], colours[entry * 3 + 2]};
  }
  return ColourMap(GifMakeMapObject(256, entries));
}

}  // namespace

GifColours GifColoursFromDac(const std::array<uint8_t, 768>& dac) {
  GifColours colours;
  for (size_t i = 0; i < dac.size(); ++i) colours[i] = front::WidenDacComponent(dac[i]);
  return colours;
}

GifEncoder::GifEncoder(GifSize size, const GifColours& global) : size_(size), global_(global) {
  int error = 0;
  gif_ = EGifOpen(&bytes_, WriteToBytes, &error);
  if (gif_ == nullptr) Fail(error);
  EGifSetGifVersion(gif_, true);
  const ColourMap map = MakeMap(global_);
  if (EGifPutScreenDesc(gif_, size.width, size.height, 8, 0, map.get()) == GIF_ERROR) {
    const int reason = gif_->Error;
    // No destructor runs for a constructor that throws.
    EGifCloseFile(gif_, nullptr);
    gif_ = nullptr;
    Fail(reason);
  }
}

GifEncoder::~GifEncoder() {
  if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
}

void GifEncoder::AddPicture(const uint8_t* canvas, GifRect rect, const GifColours& colours,
                            uint16_t delay) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = delay;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR) {
    Fail(gif_->Error);
  }
  ColourMap local;
  if (colours != global_) local = MakeMap(colours);
  if (local == nullptr && gif_->Image.ColorMap != nullptr) {
    // giflib drops the previous picture's local map without freeing it when
    // the next picture has none.
    GifFreeMapObject(gif_->Image.ColorMap);
    gif_->Image.ColorMap = nullptr;
  }
  if (EGifPutImageDesc(gif_, rect.left, rect.top, rect.width, rect.height, false, local.get()) ==
      GIF_ERROR) {
    Fail(gif_->Error);
  }
  for (int y = rect.top; y < rect.top + rect.height; ++y) {
    // giflib takes the row as writable but only reads it.
    auto* row = const_cast<GifPixelType*>(canvas + size_t(y) * size_t(size_.width) + size_t(rect.left));
    if (EGifPutLine(gif_, row, rect.width) == GIF_ERROR) Fail(gif_->Error);
  }
}

void GifEncoder::Finish() {
  int error = 0;
  GifFileType* gif = gif_;
  gif_ = nullptr;
  if (EGifCloseFile(gif, &error) == GIF_ERROR) Fail(error);
}

void GifEncoder::Fail(int error) {
  const char* reason = GifErrorString(error);
  throw std::runtime_error(reason != nullptr ? reason : "giflib error");
}

}  // namespace front
