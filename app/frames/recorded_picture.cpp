#include "app/frames/recorded_picture.h"

#include <cstring>

#include "front/text/text_renderer.h"

namespace app {
namespace {

// The 4:3 picture of the graphics modes, and of text, at 1 x.
constexpr PictureSize GraphicsUnit{pc::GraphicsWidth, 240};
constexpr PictureSize TextUnit{front::TextPictureWidth, 540};

}  // namespace

PictureSize RecordedPictureSize(RecordFormat format, std::optional<int> scale, bool text) {
  if (IsSingleFile(format)) {
    const int factor = scale.value_or(DefaultFileScale);
    return {GraphicsUnit.width * factor, GraphicsUnit.height * factor};
  }
  if (!scale) {
    return text ? PictureSize{front::TextPictureWidth, front::TextPictureHeight}
                : PictureSize{pc::GraphicsWidth, pc::GraphicsHeight};
  }
  const PictureSize unit = text ? TextUnit : GraphicsUnit;
  return {unit.width * *scale, unit.height * *scale};
}

front::PictureView ScalePicture(const front::PictureView& source, PictureSize size,
                                std::vector<uint8_t>& out) {
  const size_t width = size_t(size.width);
  out.resize(width * size_t(size.height));
  std::vector<int> columns(width);
  for (size_t x = 0; x < width; ++x) columns[x] = int(int64_t(x) * source.width / size.width);
  int previousRow = -1;
  for (int y = 0; y < size.height; ++y) {
    uint8_t* row = out.data() + size_t(y) * width;
    const int sourceRow = int(int64_t(y) * source.height / size.height);
    if (sourceRow == previousRow) {
      std::memcpy(row, row - width, width);
      continue;
    }
    const uint8_t* from = source.dacEntries + size_t(sourceRow) * size_t(source.width);
    for (size_t x = 0; x < width; ++x) row[x] = from[columns[x]];
    previousRow = sourceRow;
  }
  return {size.width, size.height, out.data()};
}

front::PictureView RecordedPicture::Compose(const pc::Frame& frame, uint64_t blinkFrame) {
  const front::PictureView screen = screen_.Compose(frame, blinkFrame);
  const PictureSize size =
      RecordedPictureSize(format_, scale_, frame.mode == pc::DisplayMode::Text03h);
  if (size.width == screen.width && size.height == screen.height) return screen;
  return ScalePicture(screen, size, scaled_);
}

}  // namespace app
