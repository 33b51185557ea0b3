// Any JPEG that libjpeg-turbo decodes (baseline, progressive, greyscale) into
// RGBA. CMYK and YCCK files are refused: their colours need a profile. A
// file cut short or with damaged data is refused too, not padded with grey.
// The decode is bounded by work (scans times pixels) and by memory (the
// library's own limit, and the picture's), and a picture many times larger
// than it needs to be is decoded at 1/2, 1/4 or 1/8 of its size.
#include <csetjmp>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

#include "tools/picture/read/readers.h"

namespace tools {
namespace {

// More scans than any encoder writes: a damaged progressive file could
// otherwise make the decoder run for minutes.
inline constexpr int MostScans = 500;

struct JpegSource {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  jpeg_progress_mgr progress{};
  std::jmp_buf failed{};
  char failure[JMSG_LENGTH_MAX] = {};
  bool created = false;
  bool outOfMemory = false;  // the library's limit on its own memory
  unsigned long long largestPixelScans = MostPixelScans;

  ~JpegSource() {
    if (created) {
      jpeg_destroy_decompress(&cinfo);
    }
  }
};

JpegSource& SourceOf(j_common_ptr cinfo) {
  return *static_cast<JpegSource*>(cinfo->client_data);
}

[[noreturn]] void OnError(j_common_ptr cinfo) {
  JpegSource& source = SourceOf(cinfo);
  const int code = cinfo->err->msg_code;
  if (code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY) source.outOfMemory = true;
  if (source.failure[0] == '\0') {
    cinfo->err->format_message(cinfo, source.failure);
  }
  std::longjmp(source.failed, 1);
}

// Warnings are about damaged data (a premature end, bad Huffman codes), which
// the decoder would paper over; only stray bytes between markers are harmless.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level >= 0 || cinfo->err->msg_code == JWRN_EXTRANEOUS_DATA) {
    return;
  }
  OnError(cinfo);
}

void OnProgress(j_common_ptr cinfo) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  JpegSource& source = SourceOf(cinfo);
  if (decompress->input_scan_number > MostScans) {
    std::snprintf(source.failure, sizeof source.failure, "more than %d scans", MostScans);
    std::longjmp(source.failed, 1);
  }
  const unsigned long long pixels =
      static_cast<unsigned long long>(decompress->image_width) * decompress->image_height;
  if (static_cast<unsigned long long>(decompress->input_scan_number) * pixels > source.largestPixelScans) {
    std::snprintf(source.failure, sizeof source.failure,
                  "more scans (%d so far) than a picture of its size is worth decoding (at most %llu "
                  "pixel scans)",
                  decompress->input_scan_number, source.largestPixelScans);
    std::longjmp(source.failed, 1);
  }
}

// The largest of 1/8, 1/4, 1/2 that keeps the sides at least `limits`'
// least ones; 1 when none may be taken.
unsigned ScaleDenominator(const jpeg_decompress_struct& cinfo, const ReadLimits& limits) {
  if (limits.leastWidth <= 0 || limits.leastHeight <= 0) return 1;
  for (unsigned denominator : {8u, 4u, 2u}) {
    if (cinfo.image_width / denominator >= unsigned(limits.leastWidth) &&
        cinfo.image_height / denominator >= unsigned(limits.leastHeight)) {
      return denominator;
    }
  }
  return 1;
}

bool ReadHeader(JpegSource& source, const Bytes& file) {
  if (setjmp(source.failed)) {
    return false;
  }
  source.cinfo.err = jpeg_std_error(&source.errors);
  source.errors.error_exit = OnError;
  source.errors.emit_message = OnMessage;
  source.cinfo.client_data = &source;
  jpeg_create_decompress(&source.cinfo);
  source.created = true;
  source.progress.progress_monitor = OnProgress;
  source.cinfo.progress = &source.progress;
  jpeg_mem_src(&source.cinfo, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&source.cinfo, TRUE);
  return true;
}

// The sides it decodes to at `denominator`.
bool CalculateOutput(JpegSource& source, unsigned denominator) {
  if (setjmp(source.failed)) {
    return false;
  }
  source.cinfo.out_color_space = JCS_EXT_RGBA;
  source.cinfo.scale_num = 1;
  source.cinfo.scale_denom = denominator;
  jpeg_calc_output_dimensions(&source.cinfo);
  return true;
}

bool ReadPixels(JpegSource& source, RgbaPicture& picture) {
  if (setjmp(source.failed)) {
    return false;
  }
  jpeg_start_decompress(&source.cinfo);
  size_t rowBytes = 4 * static_cast<size_t>(picture.width);
  while (source.cinfo.output_scanline < source.cinfo.output_height) {
    int y = static_cast<int>(source.cinfo.output_scanline);
    picture.pixels.resize(rowBytes * static_cast<size_t>(y + 1));
    JSAMPROW row = picture.at(0, y);
    jpeg_read_scanlines(&source.cinfo, &row, 1);
  }
  jpeg_finish_decompress(&source.cinfo);
  return true;
}

Problem Unreadable(const JpegSource& source, const ReadLimits& limits) {
  if (source.outOfMemory) {
    constexpr size_t MiB = size_t(1) << 20;
    return {"", "picture is " + std::to_string(source.cinfo.image_width) + " x " +
                    std::to_string(source.cinfo.image_height) +
                    " pixels: decoding it would take more than the " +
                    std::to_string(limits.largestDecoded / MiB) + " MiB a picture may (save it smaller" +
                    (source.cinfo.progressive_mode ? ", or not progressive" : "") + ")"};
  }
  return {"", std::string("not a readable JPEG file: ") + source.failure};
}

}  // namespace

Result<RgbaPicture> ReadJpegPicture(const Bytes& file, const ReadLimits& limits) {
  JpegSource source;
  source.largestPixelScans = limits.largestPixelScans;
  if (!ReadHeader(source, file)) {
    return Unreadable(source, limits);
  }
  // The sides as the file has them; the memory as it is decoded.
  ReadLimits sides = limits;
  sides.largestDecoded = SIZE_MAX;
  if (std::optional<Problem> problem =
          CheckPictureSides(source.cinfo.image_width, source.cinfo.image_height, sides)) {
    return *problem;
  }
  if (source.cinfo.jpeg_color_space == JCS_CMYK || source.cinfo.jpeg_color_space == JCS_YCCK) {
    return Problem{"", "is a CMYK JPEG, which has no fixed screen colours: save it as RGB"};
  }
  if (!CalculateOutput(source, ScaleDenominator(source.cinfo, limits))) {
    return Unreadable(source, limits);
  }
  if (std::optional<Problem> problem =
          CheckDecodedMemory(source.cinfo.image_width, source.cinfo.image_height, source.cinfo.output_width,
                             source.cinfo.output_height, limits)) {
    return *problem;
  }
  // The library's own buffers (a progressive file's coefficients) within
  // the same budget.
  source.cinfo.mem->max_memory_to_use = static_cast<long>(limits.largestDecoded);
  RgbaPicture picture;
  picture.width = static_cast<int>(source.cinfo.output_width);
  picture.height = static_cast<int>(source.cinfo.output_height);
  if (!ReadPixels(source, picture)) {
    return Unreadable(source, limits);
  }
  if (source.cinfo.scale_denom > 1) {
    picture.fileWidth = static_cast<int>(source.cinfo.image_width);
    picture.fileHeight = static_cast<int>(source.cinfo.image_height);
  }
  return picture;
}

}  // namespace tools
