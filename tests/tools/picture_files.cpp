/*
 * Computes test pictures from formulas and encodes RGBA pictures in memory as JPEG, GIF, BMP or
 * PNG bytes. The generators and the encoders meet only in the RGBA picture, so either kind of
 * content can go through each encoder. GIF and the BMP forms with a colour table first reduce the
 * picture to a colour list and one index per pixel; the other forms read the pixels directly. No
 * state outlives a call, and a picture with too many colours for its table is refused by an
 * exception before any bytes are made.
 */
#include "tests/tools/picture_files.h"

#include <gif_lib.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <stdexcept>

#include "tests/tools/png_writer.h"

namespace test {
namespace {

using tools::Bytes;
using tools::RgbaPicture;

// Rounds first, then limits: 254.5 gives 255 and -3.2 gives 0. The limits are long because
// std::clamp needs the type that lround returns.
uint8_t Clamp(double value) {
  return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Lowest byte first, so 40 in four bytes is 40, 0, 0, 0. A negative number cast to uint32_t comes
// out in two's complement, which the top-down BMP height relies on.
void PutLittle(Bytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
}

// Red in bits 16 to 23, then green, then blue. Alpha is left out, so pixels that differ only in
// alpha share one table entry. The GIF and BMP tables unpack colours with these same shifts.
uint32_t Key(const uint8_t* pixel) {
  return uint32_t{pixel[0]} << 16 | uint32_t{pixel[1]} << 8 | pixel[2];
}

// The picture's opaque colours in order of appearance, and each pixel's
// index among them (transparent pixels: -1).
struct ColourTable {
  std::vector<uint32_t> colours;
  // Row by row from the top without padding: pixel x, y is at y * width + x.
  std::vector<int> indices;
};

ColourTable TableOf(const RgbaPicture& picture) {
  ColourTable table;
  std::map<uint32_t, int> seen;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* pixel = picture.at(x, y);
      if (pixel[3] < tools::OpaqueAlpha) {
        table.indices.push_back(-1);
        continue;
      }
      // The table's size before the push is the index a new colour will get. For a colour already
      // seen, emplace changes nothing and `found` gives its earlier index.
      auto [found, added] = seen.emplace(Key(pixel), static_cast<int>(table.colours.size()));
      if (added) {
        table.colours.push_back(Key(pixel));
      }
      table.indices.push_back(found->second);
    }
  }
  return table;
}

// The write callback of giflib. UserData is the pointer handed to EGifOpen, and a return value
// other than `count` would be taken as a failed write.
int AppendGifBytes(GifFileType* gif, const GifByteType* data, int count) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + count);
  return count;
}

}  // namespace

// One generator feeds the discs and then the grain, so adding, dropping or moving a draw changes
// all that follows for the same seed.
RgbaPicture PhotoLikePicture(int width, int height, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  struct Disc {
    double x, y, r;
    double colour[3];
  };
  std::vector<Disc> discs;
  for (int i = 0; i < 7; ++i) {
    discs.push_back({unit(random) * width, unit(random) * height, (0.1 + 0.25 * unit(random)) * height,
                     {unit(random) * 255, unit(random) * 255, unit(random) * 255}});
  }
  std::normal_distribution<double> grain(0, 4);
  RgbaPicture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double u = double(x) / width;
      double v = double(y) / height;
      double colour[3] = {40 + 150 * v + 30 * std::sin(9 * u), 70 + 110 * u * (1 - v), 170 - 120 * v + 40 * u};
      for (const Disc& disc : discs) {
        // Distance from the centre in radii: 0 at the centre, 1 at the rim.
        double d = std::hypot(x - disc.x, y - disc.y) / disc.r;
        if (d < 1) {
          // Shaded like a ball, from 1 at the centre down to 0.55 at the rim.
          double shade = 0.55 + 0.45 * std::sqrt(1 - d * d);
          // (1 - d) * r is the distance inside the rim in pixels, so the disc fades in over 1.5
          // pixels: 0.75 pixels inside gives 0.5. Later discs are blended over earlier ones.
          double edge = std::clamp((1 - d) * disc.r / 1.5, 0.0, 1.0);
          for (int c = 0; c < 3; ++c) {
            colour[c] = colour[c] * (1 - edge) + disc.colour[c] * shade * edge;
          }
        }
      }
      uint8_t* pixel = picture.at(x, y);
      for (int c = 0; c < 3; ++c) {
        // Each channel gets its own grain, which can push the sum outside 0..255; hence the clamp.
        pixel[c] = Clamp(colour[c] + grain(random));
      }
      pixel[3] = 255;
    }
  }
  return picture;
}

RgbaPicture FlatLogoPicture(int width, int height) {
  static constexpr uint8_t Ground[3] = {16, 24, 64};
  static constexpr uint8_t Inks[3][3] = {{240, 192, 32}, {255, 255, 255}, {200, 32, 40}};
  RgbaPicture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Pixel centres are mapped to a 640 by 200 design, so the logo keeps its layout at any size.
      // At width 320, x = 0 gives u = 1.
      double u = (x + 0.5) * 640.0 / width;
      double v = (y + 0.5) * 200.0 / height;
      // Coverage of each shape, soft over about a pixel.
      double disc = std::clamp(60 - std::hypot(u - 100, v - 100), 0.0, 1.0);
      double bar = (u > 200 && u < 600 && v > 40 && v < 150) ? 1.0 : 0.0;
      // A triangle pointing down: its top edge is at v = 60, about 151 to either side of u = 400,
      // and its tip is at v = 140. It lies wholly within the bar.
      double wedge = std::clamp((v - 60) * 2, 0.0, 1.0) * std::clamp(140 - v - std::abs(u - 400) * 0.53, 0.0, 1.0);
      double colour[3];
      for (int c = 0; c < 3; ++c) {
        colour[c] = Ground[c];
        // The order of the blends is the order of the layers: the wedge covers the bar, so
        // swapping the two would hide it.
        colour[c] += (Inks[0][c] - colour[c]) * disc;
        colour[c] += (Inks[1][c] - colour[c]) * bar;
        colour[c] += (Inks[2][c] - colour[c]) * wedge;
      }
      uint8_t* pixel = picture.at(x, y);
      for (int c = 0; c < 3; ++c) {
        pixel[c] = Clamp(colour[c]);
      }
      pixel[3] = 255;
    }
  }
  return picture;
}

Bytes JpegOf(const RgbaPicture& picture, JpegKind kind, int quality, const JpegMarkers& markers) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  // The error manager has to be in place before the compressor is created, since creation already
  // reports through it.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates one and enlarges it as needed; it belongs to the
  // caller, who releases it with free().
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(picture.width);
  cinfo.image_height = static_cast<JDIMENSION>(picture.height);
  bool cmyk = kind == JpegKind::Cmyk || kind == JpegKind::CmykPlain || kind == JpegKind::Ycck;
  bool inverted = kind == JpegKind::Cmyk || kind == JpegKind::Ycck;
  int channels = kind == JpegKind::Greyscale ? 1 : cmyk ? 4 : 3;
  cinfo.input_components = channels;
  cinfo.in_color_space = kind == JpegKind::Greyscale ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
  // The defaults are derived from the input colour space, so that is set before this call, and
  // quality, progression and output colour space after it, or they would be overwritten.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  if (kind == JpegKind::Progressive) {
    jpeg_simple_progression(&cinfo);
  }
  if (kind == JpegKind::Ycck) {
    jpeg_set_colorspace(&cinfo, JCS_YCCK);
  }
  // libjpeg turns this marker on by itself for CMYK output, so CmykPlain needs it switched off
  // here, after the colour space is settled.
  cinfo.write_Adobe_marker = inverted ? TRUE : FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  // Extra markers are accepted only between jpeg_start_compress and the first scanline.
  if (!markers.exif.empty()) {
    Bytes block = {'E', 'x', 'i', 'f', 0, 0};
    block.insert(block.end(), markers.exif.begin(), markers.exif.end());
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, block.data(), static_cast<unsigned int>(block.size()));
  }
  if (!markers.iccProfile.empty()) {
    jpeg_write_icc_profile(&cinfo, markers.iccProfile.data(), static_cast<unsigned int>(markers.iccProfile.size()));
  }
  std::vector<uint8_t> row(static_cast<size_t>(picture.width * channels));
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* pixel = picture.at(x, y);
      uint8_t* out = &row[static_cast<size_t>(x * channels)];
      if (kind == JpegKind::Greyscale) {
        out[0] = Clamp(0.299 * pixel[0] + 0.587 * pixel[1] + 0.114 * pixel[2]);
      } else if (cmyk) {
        // Black takes what the brightest component leaves; the inks take
        // the rest off the white that remains.
        int brightest = std::max({pixel[0], pixel[1], pixel[2]});
        // Pixel (200, 100, 50) gives black 55 and inks 0, 127, 191. A black pixel has brightest 0,
        // which would divide by zero, so its inks are set to 0 and black to 255.
        uint8_t k = static_cast<uint8_t>(255 - brightest);
        for (int c = 0; c < 3; ++c) {
          out[c] = static_cast<uint8_t>(brightest == 0 ? 0 : 255 - (255 * pixel[c] + brightest / 2) / brightest);
        }
        out[3] = k;
        if (inverted) {
          for (int c = 0; c < 4; ++c) {
            out[c] = static_cast<uint8_t>(255 - out[c]);
          }
        }
      } else {
        std::copy(pixel, pixel + 3, out);
      }
    }
    JSAMPROW rowPointer = row.data();
    jpeg_write_scanlines(&cinfo, &rowPointer, 1);
  }
  jpeg_finish_compress(&cinfo);
  // Buffer and size are final only after jpeg_finish_compress. The bytes are copied before free,
  // as jpeg_destroy_compress leaves the buffer alone.
  Bytes file(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  free(buffer);
  return file;
}

Bytes GifOf(const RgbaPicture& picture, const GifLayout& layout) {
  ColourTable table = TableOf(picture);
  bool transparent = std::find(table.indices.begin(), table.indices.end(), -1) != table.indices.end();
  // Transparent pixels need an index of their own, so a picture with any of them has room for only
  // 255 opaque colours.
  int used = static_cast<int>(table.colours.size()) + (transparent ? 1 : 0);
  if (used > 256) {
    throw std::invalid_argument("a GIF holds at most 256 colours");
  }
  // GIF colour maps have a power of two entries, at least 2 here: 5 colours take 3 bits and 8
  // entries.
  int bits = 1;
  while ((1 << bits) < used) {
    ++bits;
  }
  ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
  for (size_t i = 0; i < table.colours.size(); ++i) {
    map->Colors[i] = {static_cast<GifByteType>(table.colours[i] >> 16), static_cast<GifByteType>(table.colours[i] >> 8),
                      static_cast<GifByteType>(table.colours[i])};
  }
  // The first index after the real colours; it is used only if some pixel is transparent.
  int transparentIndex = static_cast<int>(table.colours.size());
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendGifBytes, &error);
  // Chooses GIF89a, the version that has the graphics control extension. It must precede the
  // screen descriptor, which writes the version.
  EGifSetGifVersion(gif, true);
  int screenWidth = layout.screenWidth > 0 ? layout.screenWidth : picture.width;
  int screenHeight = layout.screenHeight > 0 ? layout.screenHeight : picture.height;
  EGifPutScreenDesc(gif, screenWidth, screenHeight, bits, 0, layout.localColours ? nullptr : map);
  // The extension applies to the image that follows it, so it goes out just before the image
  // descriptor.
  if (transparent) {
    GraphicsControlBlock control{};
    control.TransparentColor = transparentIndex;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
  }
  EGifPutImageDesc(gif, layout.left, layout.top, picture.width, picture.height, layout.interlaced,
                   layout.localColours ? map : nullptr);
  std::vector<GifPixelType> line(static_cast<size_t>(picture.width));
  auto putRow = [&](int y) {
    for (int x = 0; x < picture.width; ++x) {
      int index = table.indices[static_cast<size_t>(y * picture.width + x)];
      line[static_cast<size_t>(x)] = static_cast<GifPixelType>(index < 0 ? transparentIndex : index);
    }
    EGifPutLine(gif, line.data(), picture.width);
  };
  // giflib writes lines in the order given, even for an interlaced image, so the passes are made
  // here. Ten rows go out as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
  if (layout.interlaced) {
    static constexpr int Starts[] = {0, 4, 2, 1};
    static constexpr int Steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (int y = Starts[pass]; y < picture.height; y += Steps[pass]) {
        putRow(y);
      }
    }
  } else {
    for (int y = 0; y < picture.height; ++y) {
      putRow(y);
    }
  }
  // Closing writes the trailer, so `out` is complete only now. giflib keeps its own copies of the
  // map, and ours is freed separately.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

Bytes BmpOf(const RgbaPicture& picture, int bitsPerPixel, bool topDown) {
  ColourTable table;
  if (bitsPerPixel <= 8) {
    table = TableOf(picture);
    if (table.colours.size() > (size_t{1} << bitsPerPixel)) {
      throw std::invalid_argument("too many colours for the BMP's table");
    }
  }
  uint32_t tableEntries = bitsPerPixel <= 8 ? 1u << bitsPerPixel : 0;
  // Rows are padded to whole groups of 4 bytes: 5 pixels of 24 bits are 15 bytes, stored as 16.
  uint32_t rowBytes = (static_cast<uint32_t>(picture.width) * static_cast<uint32_t>(bitsPerPixel) + 31) / 32 * 4;
  uint32_t pixelsAt = 14 + 40 + 4 * tableEntries;
  uint32_t imageBytes = rowBytes * static_cast<uint32_t>(picture.height);
  Bytes out = {'B', 'M'};
  PutLittle(out, pixelsAt + imageBytes, 4);
  PutLittle(out, 0, 4);
  PutLittle(out, pixelsAt, 4);
  PutLittle(out, 40, 4);
  PutLittle(out, static_cast<uint32_t>(picture.width), 4);
  // A negative height marks rows stored from the top down; the image size above still uses the
  // positive one.
  PutLittle(out, static_cast<uint32_t>(topDown ? -picture.height : picture.height), 4);
  PutLittle(out, 1, 2);
  PutLittle(out, static_cast<uint32_t>(bitsPerPixel), 2);
  PutLittle(out, 0, 4);  // BI_RGB
  PutLittle(out, imageBytes, 4);
  PutLittle(out, 2835, 4);  // 72 dpi
  PutLittle(out, 2835, 4);
  PutLittle(out, tableEntries, 4);
  PutLittle(out, 0, 4);
  for (uint32_t i = 0; i < tableEntries; ++i) {
    // The table is written at full length, with black in the entries that no colour uses.
    uint32_t colour = i < table.colours.size() ? table.colours[i] : 0;
    out.push_back(static_cast<uint8_t>(colour));
    out.push_back(static_cast<uint8_t>(colour >> 8));
    out.push_back(static_cast<uint8_t>(colour >> 16));
    out.push_back(0);
  }
  for (int row = 0; row < picture.height; ++row) {
    int y = topDown ? row : picture.height - 1 - row;
    Bytes bits(rowBytes, 0);
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* pixel = picture.at(x, y);
      if (bitsPerPixel <= 8) {
        // Transparent pixels, index -1, fall back to entry 0, as the table has no transparency.
        uint32_t index = static_cast<uint32_t>(std::max(0, table.indices[static_cast<size_t>(y * picture.width + x)]));
        size_t bit = static_cast<size_t>(x) * static_cast<size_t>(bitsPerPixel);
        // The leftmost pixel takes the highest bits: at 4 bits, x = 0 is shifted by 4 and x = 1 by
        // 0 within the same byte.
        bits[bit / 8] |= static_cast<uint8_t>(index << (8 - bitsPerPixel - bit % 8));
      } else {
        uint8_t* out3 = &bits[static_cast<size_t>(x) * static_cast<size_t>(bitsPerPixel / 8)];
        out3[0] = pixel[2];
        out3[1] = pixel[1];
        out3[2] = pixel[0];
        if (bitsPerPixel == 32) {
          out3[3] = pixel[3];
        }
      }
    }
    out.insert(out.end(), bits.begin(), bits.end());
  }
  return out;
}

Bytes RgbaPngOf(const RgbaPicture& picture, bool alpha) {
  PngLayout layout;
  layout.width = picture.width;
  layout.height = picture.height;
  layout.colourType = alpha ? 6 : 2;
  layout.bitDepth = 8;
  // At 8 bits per channel the rows have no padding, so the pixels can be joined end to end, with
  // every fourth byte dropped for RGB.
  for (size_t i = 0; i < picture.pixels.size(); i += 4) {
    layout.rows.insert(layout.rows.end(), picture.pixels.begin() + static_cast<long>(i),
                       picture.pixels.begin() + static_cast<long>(i) + (alpha ? 4 : 3));
  }
  return WritePng(layout);
}

// Uses the same alpha limit and key as the colour table, so the count equals the table's length.
size_t DistinctColours(const RgbaPicture& picture) {
  std::set<uint32_t> colours;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.at(x, y)[3] >= tools::OpaqueAlpha) {
        colours.insert(Key(picture.at(x, y)));
      }
    }
  }
  return colours.size();
}

}  // namespace test
