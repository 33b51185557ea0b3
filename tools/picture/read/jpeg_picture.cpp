// Any JPEG that libjpeg-turbo decodes (baseline, progressive, greyscale,
// CMYK and YCCK) into RGBA, turned as its EXIF orientation says, its colours
// converted to sRGB through an embedded ICC profile. CMYK samples are taken
// as inverted (0 full ink) when the file carries Adobe's marker, as Adobe's
// applications write them. A file cut short or with damaged data is
// refused, not padded with grey.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

#include "tools/picture/read/colour_profile.h"
#include "tools/picture/read/orientation.h"
#include "tools/picture/read/readers.h"

namespace tools {
namespace {

// More scans than any encoder writes: a damaged progressive file could
// otherwise make the decoder run for minutes.
inline constexpr int MostScans = 500;
inline constexpr int ExifMarker = JPEG_APP0 + 1;
inline constexpr int IccMarker = JPEG_APP0 + 2;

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
  jpeg_save_markers(&source.cinfo, ExifMarker, 0xFFFF);
  jpeg_save_markers(&source.cinfo, IccMarker, 0xFFFF);
  jpeg_read_header(&source.cinfo, TRUE);
  return true;
}

// The profile split over APP2 markers, joined; none if there is none.
std::vector<uint8_t> IccProfile(JpegSource& source) {
  JOCTET* data = nullptr;
  unsigned int size = 0;
  if (setjmp(source.failed) || !jpeg_read_icc_profile(&source.cinfo, &data, &size)) {
    return {};
  }
  std::vector<uint8_t> profile(data, data + size);
  std::free(data);
  return profile;
}

int Orientation(const JpegSource& source) {
  static constexpr char Exif[] = "Exif\0";
  for (jpeg_saved_marker_ptr marker = source.cinfo.marker_list; marker != nullptr; marker = marker->next) {
    if (marker->marker == ExifMarker && marker->data_length > 6 && std::memcmp(marker->data, Exif, 6) == 0) {
      return OrientationOfExif(marker->data, marker->data_length);
    }
  }
  return 1;
}

// Decodes row by row into `samples` (components bytes a pixel), so that
// memory grows only with the rows the file really holds.
bool ReadSamples(JpegSource& source, J_COLOR_SPACE space, int components, int width, std::vector<uint8_t>& samples) {
  if (setjmp(source.failed)) {
    return false;
  }
  source.cinfo.out_color_space = space;
  jpeg_start_decompress(&source.cinfo);
  size_t rowBytes = static_cast<size_t>(components) * static_cast<size_t>(width);
  while (source.cinfo.output_scanline < source.cinfo.output_height) {
    size_t y = source.cinfo.output_scanline;
    samples.resize(rowBytes * (y + 1));
    JSAMPROW row = &samples[rowBytes * y];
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
  std::vector<uint8_t> profile = IccProfile(source);
  int orientation = Orientation(source);
  RgbaPicture picture;
  picture.width = static_cast<int>(source.cinfo.image_width);
  picture.height = static_cast<int>(source.cinfo.image_height);
  bool cmyk = source.cinfo.jpeg_color_space == JCS_CMYK || source.cinfo.jpeg_color_space == JCS_YCCK;
  if (cmyk) {
    bool inverted = source.cinfo.saw_Adobe_marker;
    std::vector<uint8_t> samples;
    if (!ReadSamples(source, JCS_CMYK, 4, picture.width, samples)) {
      return Unreadable(source);
    }
    picture = RgbaPicture(picture.width, picture.height);
    ConvertCmykToSrgb(samples, inverted, profile, picture);
  } else {
    if (!ReadSamples(source, JCS_EXT_RGBA, 4, picture.width, picture.pixels)) {
      return Unreadable(source);
    }
    ConvertRgbToSrgb(picture, profile);
  }
  return Oriented(picture, orientation);
}

}  // namespace tools
