// Any JPEG that libjpeg-turbo decodes (baseline, progressive, greyscale,
// CMYK and YCCK) into RGBA, turned as its EXIF orientation says, its colours
// converted to sRGB through an embedded ICC profile. CMYK samples are taken
// as inverted (0 full ink) when the file carries Adobe's marker, as Adobe's
// applications write them. A file cut short or with damaged data is
// refused, not padded with grey. The decode is bounded by work (scans times pixels) and by memory (the
// library's own limit, and the picture's), and a picture many times larger
// than it needs to be is decoded at the fewest eighths of its size that
// still resample well.
#include <csetjmp>
#include <cstdio>
#include <cstdint>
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

// The eighths libjpeg-turbo's scaled inverse DCT decodes at; `turned`
// when the picture is shown on its side.
unsigned ScaleEighths(JpegSource& source, const ReadLimits& limits, bool turned) {
  const jpeg_decompress_struct& cinfo = source.cinfo;
  return DecodedEighths(static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height), limits, turned);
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

// The sides it decodes to at `eighths` / 8, in colour space `space`.
bool CalculateOutput(JpegSource& source, J_COLOR_SPACE space, unsigned eighths) {
  if (setjmp(source.failed)) {
    return false;
  }
  source.cinfo.out_color_space = space;
  source.cinfo.scale_num = eighths;
  source.cinfo.scale_denom = 8;
  jpeg_calc_output_dimensions(&source.cinfo);
  return true;
}

// Decodes row by row into `samples` (4 bytes a pixel: RGBA or CMYK), so
// that memory grows only with the rows the file really holds.
bool ReadSamples(JpegSource& source, std::vector<uint8_t>& samples) {
  if (setjmp(source.failed)) {
    return false;
  }
  jpeg_start_decompress(&source.cinfo);
  size_t rowBytes = 4 * static_cast<size_t>(source.cinfo.output_width);
  while (source.cinfo.output_scanline < source.cinfo.output_height) {
    size_t y = source.cinfo.output_scanline;
    samples.resize(rowBytes * (y + 1));
    JSAMPROW row = &samples[rowBytes * y];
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
  std::vector<uint8_t> profile = IccProfile(source);
  int orientation = Orientation(source);
  bool cmyk = source.cinfo.jpeg_color_space == JCS_CMYK || source.cinfo.jpeg_color_space == JCS_YCCK;
  if (!CalculateOutput(source, cmyk ? JCS_CMYK : JCS_EXT_RGBA, ScaleEighths(source, limits, orientation >= 5))) {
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
  if (cmyk) {
    std::vector<uint8_t> samples;
    if (!ReadSamples(source, samples)) {
      return Unreadable(source, limits);
    }
    picture = RgbaPicture(picture.width, picture.height);
    ConvertCmykToSrgb(samples, source.cinfo.saw_Adobe_marker, profile, picture);
  } else {
    if (!ReadSamples(source, picture.pixels)) {
      return Unreadable(source, limits);
    }
    ConvertRgbToSrgb(picture, profile);
  }
  const bool decodedSmaller = source.cinfo.scale_num < source.cinfo.scale_denom;
  picture = Oriented(picture, orientation);
  if (decodedSmaller) {
    // The file's sides, turned as the picture was.
    const bool turned = orientation >= 5;
    picture.fileWidth = static_cast<int>(turned ? source.cinfo.image_height : source.cinfo.image_width);
    picture.fileHeight = static_cast<int>(turned ? source.cinfo.image_width : source.cinfo.image_height);
  }
  return picture;
}

}  // namespace tools
