// The most demanding pictures of each format, for bench/worst_pictures.sh:
// the largest side in PNG, GIF, BMP and JPEG (files of a few kilobytes or
// megabytes that decode to 16384 x 16384: side.*), the largest that fits
// the decoding budget (8192 x 8192: budget.*), and progressive JPEGs of 380
// legal scans, one spectral band of one component each and then its
// refinement (scans-4096.jpg, scans-2048.jpg).
//
//   bbsad_make_worst_pictures FOLDER
#include <cstdint>
#include <cstdio>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {


// Writes a 1-bit grey picture whose pixels are all 0. Side must be a multiple of 8, since a row is
// Side / 8 whole bytes: 16384 pixels take 2048 bytes.
bool WritePng(const std::string& path, int Side) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports a fatal error by jumping back here, where setjmp then returns non-zero. The
  // jump target must be set before the first call that writes, or an error would have nowhere to
  // go.
  if (setjmp(png_jmpbuf(png))) {
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, Side, Side, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  std::vector<png_byte> row(Side / 8, 0);
  for (int y = 0; y < Side; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The last buffered bytes reach the disk only in fclose, so its result is part of whether the
  // picture was written.
  return std::fclose(out) == 0;
}

// Once the file is open, a failure only clears `good`: the line loop stops, but the colour map is
// still freed and the file still closed.
bool WriteGif(const std::string& path, int Side) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (gif == nullptr) return false;
  GifColorType colours[2] = {{0, 0, 0}, {255, 255, 255}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  // The image has no colour map of its own (nullptr), so it uses the screen's two colours. giflib
  // copies that map, which is why ours can be freed before the file is closed.
  bool good = EGifPutScreenDesc(gif, Side, Side, 1, 0, map) != GIF_ERROR &&
              EGifPutImageDesc(gif, 0, 0, Side, Side, false, nullptr) != GIF_ERROR;
  std::vector<GifPixelType> row(Side, 0);
  for (int y = 0; good && y < Side; ++y) good = EGifPutLine(gif, row.data(), Side) != GIF_ERROR;
  GifFreeMapObject(map);
  // The close comes first in the condition so that it runs even when `good` is already false.
  return EGifCloseFile(gif, &error) != GIF_ERROR && good;
}

// Low byte first, as BMP wants it whatever the machine's own order: 0x1234 goes out as 34 12.
void Put16(std::FILE* out, uint16_t value) {
  std::fputc(value & 0xFF, out);
  std::fputc(value >> 8, out);
}
void Put32(std::FILE* out, uint32_t value) {
  Put16(out, uint16_t(value & 0xFFFF));
  Put16(out, uint16_t(value >> 16));
}

// 1 bit a pixel, uncompressed: 32 MiB of rows.
bool WriteBmp(const std::string& path, int Side) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  // BMP rows are padded to a multiple of 4 bytes. Sides of 8192 and 16384 give 1024 and 2048
  // bytes, so no padding is written; another side might need it.
  const uint32_t rowBytes = Side / 8;
  // The file header, the information header and two palette entries of 4 bytes: the pixels start
  // at byte 62.
  const uint32_t offset = 14 + 40 + 8;
  std::fputs("BM", out);
  Put32(out, offset + rowBytes * Side);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, Side);
  Put32(out, Side);
  Put16(out, 1);
  Put16(out, 1);
  Put32(out, 0);
  Put32(out, rowBytes * Side);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 2);
  Put32(out, 2);
  Put32(out, 0x000000);
  Put32(out, 0xFFFFFF);
  const std::vector<char> row(rowBytes, 0);
  for (int y = 0; y < Side; ++y) std::fwrite(row.data(), 1, row.size(), out);
  return std::fclose(out) == 0;
}

// A picture with some detail, so that every scan has coefficients (the
// largest one's rows all alike, so that the file stays under the limit).
bool WriteJpeg(const std::string& path, int width, int height, bool manyScans) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  // The error manager must be in place before the compressor is created, as creation itself can
  // fail. The standard one ends the process on a fatal error instead of returning here.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, out);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  // libjpeg keeps a pointer to this script and not a copy, so the vector has to outlive the
  // compression and is declared outside the branch.
  std::vector<jpeg_scan_info> scans;
  if (manyScans) {
    // 4:4:4, so that every component has its own full-size bands.
    for (int component = 0; component < 3; ++component) {
      // Must follow jpeg_set_defaults, which sets its own sampling factors.
      cinfo.comp_info[component].h_samp_factor = 1;
      cinfo.comp_info[component].v_samp_factor = 1;
    }
    // The first pass sends the coefficients without their lowest bit (the last two numbers, 0 and
    // 1). Only this DC scan may hold all three components; AC scans of a progressive JPEG take one
    // each, so there are 3 x 63 = 189 of them.
    scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 1});
    for (int component = 0; component < 3; ++component) {
      for (int band = 1; band < 64; ++band) scans.push_back({1, {component, 0, 0, 0}, band, band, 0, 1});
    }
    // The refinement sends the bit left out above and must come after the first pass of the same
    // band. It doubles 190 scans to 380.
    scans.push_back({3, {0, 1, 2, 0}, 0, 0, 1, 0});
    for (int component = 0; component < 3; ++component) {
      for (int band = 1; band < 64; ++band) scans.push_back({1, {component, 0, 0, 0}, band, band, 1, 0});
    }
    // Taken after the last push_back, since a growing vector moves its data.
    cinfo.scan_info = scans.data();
    cinfo.num_scans = int(scans.size());
  }
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(size_t(width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    // At x = 40, y = 10 the pixel is red 310 & 255 = 54, green 40 ^ 10 = 34 and blue 400 >> 4 =
    // 25. With y held at 0, blue is 0 throughout.
    const unsigned y = manyScans ? cinfo.next_scanline : 0;
    for (int x = 0; x < width; ++x) {
      row[size_t(x) * 3] = JSAMPLE((x * 7 + y * 3) & 0xFF);
      row[size_t(x) * 3 + 1] = JSAMPLE((x ^ y) & 0xFF);
      row[size_t(x) * 3 + 2] = JSAMPLE(((x * y) >> 4) & 0xFF);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  // With many scans the coefficients are held until now and the scans written from them, so this
  // must come before the file is closed.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bbsad_make_worst_pictures FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  bool made = true;
  for (const auto& [name, side] : {std::pair<std::string, int>{"side", 16384}, {"budget", 8192}}) {
    // Each step runs only while `made` is true, so the first failure skips all later pictures. The
    // folder must already exist, as fopen creates none.
    made = made && WritePng((folder / (name + ".png")).string(), side) &&
           WriteGif((folder / (name + ".gif")).string(), side) && WriteBmp((folder / (name + ".bmp")).string(), side) &&
           WriteJpeg((folder / (name + ".jpg")).string(), side, side, false);
  }
  made = made && WriteJpeg((folder / "scans-4096.jpg").string(), 4096, 4096, true) &&
         WriteJpeg((folder / "scans-2048.jpg").string(), 2048, 2048, true);
  if (!made) {
    std::fprintf(stderr, "bbsad_make_worst_pictures: cannot write in %s\n", argv[1]);
    return 1;
  }
  return 0;
}
