// Any JPEG that libjpeg-turbo decodes (baseline, progressive, greyscale) into
// RGBA. CMYK and YCCK files are refused: their colours need a profile. A
// file cut short or with damaged data is refused too, not padded with grey.
#include <csetjmp>
#include <cstdio>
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
  if (decompress->input_scan_number > MostScans) {
    JpegSource& source = SourceOf(cinfo);
    std::snprintf(source.failure, sizeof source.failure, "more than %d scans", MostScans);
    std::longjmp(source.failed, 1);
  }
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

bool ReadPixels(JpegSource& source, RgbaPicture& picture) {
  if (setjmp(source.failed)) {
    return false;
  }
  source.cinfo.out_color_space = JCS_EXT_RGBA;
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

Problem Unreadable(const JpegSource& source) {
  return {"", std::string("not a readable JPEG file: ") + source.failure};
}

}  // namespace

Result<RgbaPicture> ReadJpegPicture(const Bytes& file, const ReadLimits& limits) {
  JpegSource source;
  if (!ReadHeader(source, file)) {
    return Unreadable(source);
  }
  if (std::optional<Problem> problem =
          CheckPictureSides(source.cinfo.image_width, source.cinfo.image_height, limits)) {
    return *problem;
  }
  if (source.cinfo.jpeg_color_space == JCS_CMYK || source.cinfo.jpeg_color_space == JCS_YCCK) {
    return Problem{"", "is a CMYK JPEG, which has no fixed screen colours: save it as RGB"};
  }
  RgbaPicture picture;
  picture.width = static_cast<int>(source.cinfo.image_width);
  picture.height = static_cast<int>(source.cinfo.image_height);
  if (!ReadPixels(source, picture)) {
    return Unreadable(source);
  }
  return picture;
}

}  // namespace tools
