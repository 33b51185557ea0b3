// bbsad-picture's --preview is the logo as the show displays it: a frame that
// bbsad records with the same logo, once the palette has faded in fully,
// holds the preview's colours wherever its window shows the logo. A logo
// with soft edges (a glow over transparency) and a photo.
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_binary.h"
#include "tests/support/temp_directory.h"
#include "tests/tools/picture_files.h"
#include "tests/tools/tool_run.h"

namespace app_test {
namespace {

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

RgbPicture ReadRgbPng(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  RgbPicture picture;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return picture;
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) return picture;
  picture.width = int(image.width);
  picture.height = int(image.height);
  return picture;
}

// One row of bbsad's --trace.
struct TraceRow {
  int startAddress = 0;
  int panning = 0;
  std::string dac;
};

std::vector<TraceRow> ReadTrace(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);  // the header
  std::vector<TraceRow> rows;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    if (fields.size() < 6) break;
    rows.push_back({std::stoi(fields[2]), std::stoi(fields[3]), fields[4]});
  }
  return rows;
}

void WriteFile(const std::filesystem::path& path, const tools::Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A white disc with a glow that fades into transparency, on nothing.
tools::RgbaPicture GlowLogo(int width, int height) {
  tools::RgbaPicture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int dx = x - width / 2;
      int dy = y - height / 2;
      int distance = 0;
      while ((distance + 1) * (distance + 1) <= dx * dx + dy * dy) ++distance;
      uint8_t* pixel = picture.at(x, y);
      int alpha = distance < 30 ? 255 : distance >= 90 ? 0 : 255 - (distance - 30) * 255 / 60;
      pixel[0] = uint8_t(255 - distance);
      pixel[1] = uint8_t(160 + distance / 2);
      pixel[2] = 255;
      pixel[3] = uint8_t(alpha);
    }
  }
  return picture;
}

// The picture rows that the logo may use above the text band (virtual rows
// 40 .. 211; the text pages are drawn from virtual row 212).
constexpr int PictureTop = 40;
constexpr int TextBandRow = 212;

struct LogoCase {
  const char* name;
  std::string file;
  tools::Bytes bytes;
};

TEST(LogoPreview, EqualsTheFrameTheShowDisplays) {
  if (BbsadPath().empty()) GTEST_SKIP() << "BBSAD_BINARY_DIR is not set";
  const LogoCase cases[] = {
      {"soft edges", "glow.png", test::RgbaPngOf(GlowLogo(240, 180))},
      {"photo", "photo.jpg", test::JpegOf(test::PhotoLikePicture(800, 600, 7), test::JpegKind::Baseline)},
  };
  // A frame late enough for the fade-in to be over and the window far into
  // its sweep.
  constexpr int Frame = 300;
  for (const LogoCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory folder;
    WriteFile(folder / c.file, c.bytes);
    const std::string logo = (folder / c.file).string();

    test::ToolRun picture = test::RunTool(
        test::PictureTool, {logo, (folder / "logo.blk").string(), "--preview", (folder / "preview.png").string()},
        folder.path().string());
    ASSERT_EQ(picture.status, 0) << picture.err;
    BinaryRun show = RunBbsad({"--headless", "--logo", logo, "--frames", std::to_string(Frame), "--record",
                               (folder / "frames").string(), "--trace", (folder / "trace.csv").string()});
    ASSERT_EQ(show.exitStatus, 0) << show.standardError;

    std::vector<TraceRow> trace = ReadTrace(folder / "trace.csv");
    ASSERT_EQ(trace.size(), size_t(Frame));
    const TraceRow& row = trace[Frame - 1];
    // The palette has stopped changing: faded in fully.
    ASSERT_EQ(trace[Frame - 20].dac, row.dac);

    RgbPicture preview = ReadRgbPng(folder / "preview.png");
    ASSERT_EQ(preview.width, 640);
    ASSERT_EQ(preview.height, 200);
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", Frame);
    RgbPicture frame = ReadRgbPng(folder / "frames" / name);
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 200);

    // Display pixel (x, y) shows virtual pixel (4 c0 + p + x, r0 + y), where
    // the start address is 160 r0 + c0 and p the panning.
    const int firstRow = row.startAddress / 160;
    const int firstColumn = 4 * (row.startAddress % 160) + row.panning;
    int compared = 0;
    int differing = 0;
    int logoPixels = 0;
    for (int y = 0; y < frame.height; ++y) {
      int virtualRow = firstRow + y;
      if (virtualRow < PictureTop || virtualRow >= TextBandRow) continue;
      for (int x = 0; x < frame.width; ++x) {
        const uint8_t* shown = preview.at(firstColumn + x, virtualRow - PictureTop);
        const uint8_t* displayed = frame.at(x, y);
        // Colour 0 is where the stars shine through: only the logo's own
        // pixels are the preview's.
        if (shown[0] == 0 && shown[1] == 0 && shown[2] == 0) continue;
        ++logoPixels;
        ++compared;
        if (shown[0] != displayed[0] || shown[1] != displayed[1] || shown[2] != displayed[2]) {
          if (differing++ < 3) {
            ADD_FAILURE() << "at " << x << "," << y << " the preview shows " << int(shown[0]) << ","
                          << int(shown[1]) << "," << int(shown[2]) << ", the show " << int(displayed[0]) << ","
                          << int(displayed[1]) << "," << int(displayed[2]);
          }
        }
      }
    }
    EXPECT_EQ(differing, 0) << "of " << compared << " pixels";
    // The window holds a good part of the logo, not a stray corner.
    EXPECT_GT(logoPixels, 320 * 40);
  }
}

}  // namespace
}  // namespace app_test
