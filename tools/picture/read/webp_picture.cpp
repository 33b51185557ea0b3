// A WebP file into RGBA through libwebp: lossy or lossless, with or without
// alpha; of an animation the first frame as it is shown (its canvas, the
// frame composed on it). An ICC profile is converted to sRGB, an EXIF
// orientation applied.
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <memory>
#include <string>

#include "tools/picture/read/colour_profile.h"
#include "tools/picture/read/orientation.h"
#include "tools/picture/read/readers.h"

namespace tools {
namespace {

struct DemuxCloser {
  void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};
struct AnimationCloser {
  void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// The first chunk of that name, copied so that it outlives the iterator; empty when there is none,
// which callers must allow for.
std::vector<uint8_t> Chunk(WebPDemuxer* demux, const char* fourcc) {
  WebPChunkIterator chunk;
  if (!WebPDemuxGetChunk(demux, fourcc, 1, &chunk)) {
    return {};
  }
  std::vector<uint8_t> bytes(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
  WebPDemuxReleaseChunkIterator(&chunk);
  return bytes;
}

Problem Unreadable(const std::string& why) {
  return {"", "not a readable WebP file: " + why};
}

// Goes through the animation decoder, which composes the frame on the canvas, so `width` and
// `height` must be the canvas sides: the copy below takes 4 bytes for each canvas pixel.
Result<RgbaPicture> FirstFrame(const WebPData& data, int width, int height) {
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) {
    return Unreadable("the decoder would not start");
  }
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  std::unique_ptr<WebPAnimDecoder, AnimationCloser> decoder(WebPAnimDecoderNew(&data, &options));
  uint8_t* frame = nullptr;
  int timestamp = 0;
  if (decoder == nullptr || !WebPAnimDecoderGetNext(decoder.get(), &frame, &timestamp)) {
    return Unreadable("its first frame does not decode");
  }
  RgbaPicture picture(width, height);
  // The frame's memory belongs to the decoder and goes with it on return, hence the copy.
  std::memcpy(picture.pixels.data(), frame, picture.pixels.size());
  return picture;
}

Result<RgbaPicture> StillPicture(const Bytes& file, int width, int height) {
  RgbaPicture picture(width, height);
  // Decodes straight into the picture's own memory. Rows follow each other without gaps, 400 bytes
  // apart at a width of 100, and the buffer size lets libwebp refuse a picture that would not fit.
  if (WebPDecodeRGBAInto(file.data(), file.size(), picture.pixels.data(), picture.pixels.size(), 4 * width) ==
      nullptr) {
    return Unreadable("its pixels do not decode (the file may be cut off)");
  }
  return picture;
}

}  // namespace

Result<RgbaPicture> ReadWebpPicture(const Bytes& file, const ReadLimits& limits) {
  // This only points at the file's bytes, which must stay in place while the demuxer and the
  // decoder use them.
  WebPData data{file.data(), file.size()};
  std::unique_ptr<WebPDemuxer, DemuxCloser> demux(WebPDemux(&data));
  if (demux == nullptr) {
    return Unreadable("its chunks are damaged or cut off");
  }
  int width = static_cast<int>(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH));
  int height = static_cast<int>(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT));
  // Checked before either decoding path allocates its pixels.
  if (std::optional<Problem> problem = CheckPictureSides(width, height, limits)) {
    return *problem;
  }
  uint32_t flags = WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS);
  int frames = static_cast<int>(WebPDemuxGetI(demux.get(), WEBP_FF_FRAME_COUNT));
  Result<RgbaPicture> picture =
      (flags & ANIMATION_FLAG) != 0 ? FirstFrame(data, width, height) : StillPicture(file, width, height);
  if (!picture.ok()) {
    return picture;
  }
  // Set before turning, since Oriented carries the frame count over to the picture it makes.
  picture.value().frames = std::max(1, frames);
  if ((flags & ICCP_FLAG) != 0) {
    ConvertRgbToSrgb(picture.value(), Chunk(demux.get(), "ICCP"));
  }
  if ((flags & EXIF_FLAG) != 0) {
    std::vector<uint8_t> exif = Chunk(demux.get(), "EXIF");
    // The flag comes from the header and may be set with no such chunk present; the picture then
    // stays as stored.
    if (!exif.empty()) {
      return Oriented(picture.value(), OrientationOfExif(exif.data(), exif.size()));
    }
  }
  return picture;
}

}  // namespace tools
