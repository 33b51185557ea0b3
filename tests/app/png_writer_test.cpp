/*
 * Checks the way from a 6-bit palette to PNG files: widening colour components, writing one RGB
 * picture, and recording numbered frames into a directory. The picture tests fill a pc::Frame by
 * hand, send it through the writer or the recorder, and read the result back with libpng through
 * Decode, so they compare decoded colours and not file bytes. For the recorder the order of calls
 * matters: frames go in through Consume, the target directory exists only after Commit, and a
 * recorder destroyed without Commit leaves nothing on disk.
 */
#include "app/frames/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "front/display_colours.h"
#include "app/messages/fatal_error.h"
#include "app/record/png_directory_recorder.h"
#include "front/text/text_font.h"
#include "front/text/text_renderer.h"
#include "tests/support/temp_directory.h"

namespace app {
namespace {

// Rows are packed without padding, three bytes to a pixel, so At points at R, G and B in that
// order: At(5, 0) starts at byte 15. At checks no bounds, and a file that cannot be opened leaves
// both sizes at 0, which is why tests assert the size before they look at pixels.
struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

DecodedPng Decode(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  DecodedPng decoded;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    ADD_FAILURE() << "cannot read " << path << ": " << image.message;
    return decoded;
  }
  // The format has to be set between the two reads: PNG_IMAGE_SIZE depends on it, and the second
  // read converts whatever the file holds to three 8-bit channels.
  image.format = PNG_FORMAT_RGB;
  decoded.width = int(image.width);
  decoded.height = int(image.height);
  decoded.rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks libpng for rows packed without gaps, the layout that At indexes.
  if (png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr) == 0) {
    ADD_FAILURE() << "cannot decode " << path << ": " << image.message;
  }
  return decoded;
}

TEST(DacWidening, RepeatsTheTopBitsBelow) {
  // The six bits move up by two and the top two of them fill the gap: 16 gives 64 + 1 = 65, and 63
  // gives 252 + 3 = 255, so full intensity stays full. Below 16 the top two bits are zero, so 15
  // gives plain 60.
  const std::pair<uint8_t, uint8_t> cases[] = {
      {0, 0}, {1, 4}, {15, 60}, {16, 65}, {32, 130}, {48, 195}, {62, 251}, {63, 255}};
  for (const auto& [six, eight] : cases) {
    EXPECT_EQ(front::WidenDacComponent(six), eight) << int(six);
  }
}

TEST(DacWidening, PacksEachEntryForATextureAndForACanvas) {
  std::array<uint8_t, 768> dac{};
  const uint8_t entryOne[] = {63, 32, 1};
  // Entry n occupies bytes 3n to 3n + 2, so entry 1 starts at byte 3.
  std::copy(std::begin(entryOne), std::end(entryOne), dac.begin() + 3);
  dac[255 * 3 + 2] = 63;  // entry 255: full blue
  const std::array<uint32_t, 256> xrgb = front::XrgbPalette(dac);
  const std::array<uint32_t, 256> rgba = front::RgbaPalette(dac);
  EXPECT_EQ(xrgb[0], 0x00000000u);
  // 63, 32 and 1 widen to FF, 82 and 04. This packing leaves the top byte 0; the canvas packing
  // below reverses the order of the components and sets the top byte to FF.
  EXPECT_EQ(xrgb[1], 0x00FF8204u);
  EXPECT_EQ(xrgb[255], 0x000000FFu);
  // Bytes R, G, B, 255 in memory on a little-endian machine.
  EXPECT_EQ(rgba[0], 0xFF000000u);
  EXPECT_EQ(rgba[1], 0xFF0482FFu);
  EXPECT_EQ(rgba[255], 0xFFFF0000u);
}

TEST(PngWriter, WrittenPixelsDecodeToTheDacColours) {
  app_test::TempDirectory directory;
  auto frame = std::make_unique<pc::Frame>();
  frame->dac[3 * 1 + 0] = 63;  // entry 1: red
  frame->dac[3 * 2 + 1] = 32;  // entry 2: half green
  frame->dac[3 * 3 + 0] = 1;   // entry 3: a dark mixture
  frame->dac[3 * 3 + 1] = 16;
  frame->dac[3 * 3 + 2] = 48;
  // Pixels are stored row by row, 320 to a row, so (x, y) is at y * 320 + x.
  frame->pixels[0] = 1;                  // top left
  frame->pixels[319] = 2;                // top right
  frame->pixels[199 * 320] = 3;          // bottom left
  frame->pixels[100 * 320 + 160] = 1;    // the middle

  front::ScreenPicture picture;
  std::vector<uint8_t> rgb;
  front::PictureToRgb(picture.Compose(*frame, 1), frame->dac, rgb);
  const auto path = directory / "frame.png";
  WriteRgbPng(path, 320, 200, rgb);

  const DecodedPng png = Decode(path);
  ASSERT_EQ(png.width, 320);
  ASSERT_EQ(png.height, 200);
  struct Expected {
    int x, y;
    uint8_t r, g, b;
  };
  // Entry 3 is 1, 16, 48 and widens to 4, 65, 195. The last two cases are pixels nobody set: they
  // show entry 0, black, and would catch colour spilling into a neighbour or a picture that is
  // shifted or mirrored.
  const Expected cases[] = {{0, 0, 255, 0, 0},     {319, 0, 0, 130, 0}, {0, 199, 4, 65, 195},
                            {160, 100, 255, 0, 0}, {1, 0, 0, 0, 0},     {319, 199, 0, 0, 0}};
  for (const Expected& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(png.At(c.x, c.y)[0], c.r);
    EXPECT_EQ(png.At(c.x, c.y)[1], c.g);
    EXPECT_EQ(png.At(c.x, c.y)[2], c.b);
  }
}

TEST(PngWriter, UnwritablePathIsAFatalError) {
  // The buffer is the right size for 2 by 2 pixels, so the path is the only thing that can fail:
  // procfs takes no new files.
  std::vector<uint8_t> rgb(3 * 4, 0);
  EXPECT_THROW(WriteRgbPng("/proc/bbsad-frame.png", 2, 2, rgb), FatalError);
}

TEST(Recorder, CommitsNumberedFramesOfBothSizes) {
  app_test::TempDirectory directory;
  const auto target = directory / "frames";
  {
    // The recorder lives in its own block so that its destructor has run before the directory is
    // listed; only then does the listing prove that no temporary is left.
    PngDirectoryRecorder recorder(target);
    auto frame = std::make_unique<pc::Frame>();
    frame->dac[3 * 7 + 2] = 63;  // entry 7: blue
    frame->number = 1;
    frame->pixels[5] = 7;
    recorder.Consume(*frame);
    frame->number = 2;
    frame->mode = pc::DisplayMode::Text03h;
    // A text cell is a character byte followed by its attribute. The 2000 cells are 80 by 25;
    // attribute 70h has background 7 and foreground 0, and the character bytes keep their initial
    // value.
    for (size_t cell = 0; cell < 2000; ++cell) frame->text[cell * 2 + 1] = 0x70;  // on colour 7
    recorder.Consume(*frame);
    // Two frames have been consumed, yet nothing may be visible under the final name until Commit.
    EXPECT_FALSE(std::filesystem::exists(target));
    recorder.Commit();
  }
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"frames"});
  EXPECT_EQ(app_test::TempDirectory::EntriesOf(target),
            (std::vector<std::string>{"frame-000001.png", "frame-000002.png"}));

  const DecodedPng graphics = Decode(target / "frame-000001.png");
  ASSERT_EQ(graphics.width, 320);
  ASSERT_EQ(graphics.height, 200);
  EXPECT_EQ(graphics.At(5, 0)[2], 255);
  EXPECT_EQ(graphics.At(4, 0)[2], 0);

  const DecodedPng text = Decode(target / "frame-000002.png");
  ASSERT_EQ(text.width, 720);
  ASSERT_EQ(text.height, 400);
  EXPECT_EQ(text.At(719, 399)[2], 255);  // the background of character 0 (blank)
}

// Frames coded by several workers at once still land under their own
// names: each decodes to its own frame.
TEST(Recorder, APoolOfWorkersWritesEveryFrameUnderItsOwnName) {
  app_test::TempDirectory directory;
  const auto target = directory / "frames";
  constexpr int Frames = 40;
  {
    PngDirectoryRecorder recorder(target, std::nullopt, 3);
    auto frame = std::make_unique<pc::Frame>();
    frame->dac[3 * 9 + 1] = 63;  // entry 9: green
    // One frame object is changed for the next number as soon as Consume returns, so the test
    // holds only if no worker still reads the caller's frame by then.
    for (int number = 1; number <= Frames; ++number) {
      frame->number = uint64_t(number);
      // Without this the dots of earlier frames would stay, and frame 3 would be green at 1, 2 and
      // 3.
      frame->pixels.fill(0);
      frame->pixels[size_t(number)] = 9;  // frame n: green at (n, 0)
      recorder.Consume(*frame);
    }
    recorder.Commit();
  }
  ASSERT_EQ(app_test::TempDirectory::EntriesOf(target).size(), size_t(Frames));
  for (int number = 1; number <= Frames; ++number) {
    const DecodedPng png = Decode(target / RecordedFrameName(uint64_t(number)));
    ASSERT_EQ(png.width, 320);
    // The range covers the dot of every other frame as well as x = 0, which no frame sets, so a
    // picture stored under another frame's name fails here.
    for (int x = 0; x <= Frames; ++x) {
      ASSERT_EQ(png.At(x, 0)[1], x == number ? 255 : 0) << "frame " << number << ", x " << x;
    }
  }
}

TEST(Recorder, AFailedWriteComesOutNamingTheDirectoryAndLeavesNothing) {
  app_test::TempDirectory directory;
  const auto target = directory / "frames";
  std::string message;
  {
    PngDirectoryRecorder recorder(target, std::nullopt, 2);
    // The temporary beside the target goes away under the workers.
    for (const std::string& entry : directory.Entries()) std::filesystem::remove_all(directory / entry);
    auto frame = std::make_unique<pc::Frame>();
    try {
      // A worker may fail after the Consume that queued its frame has returned. The error can
      // therefore come out of a later Consume or of Commit, and the try block holds both.
      for (uint64_t number = 1; number <= 50; ++number) {
        frame->number = number;
        recorder.Consume(*frame);
      }
      recorder.Commit();
    } catch (const FatalError& error) {
      message = error.what();
    }
  }
  // Searching backwards from position 0 can match only at the start, so this tests the prefix; the
  // rest of the message, the reason, is left open.
  EXPECT_EQ(message.rfind("cannot write directory " + target.string() + ": ", 0), 0u) << message;
  EXPECT_TRUE(directory.Entries().empty());
}

TEST(Recorder, UncommittedRecordingLeavesNothing) {
  app_test::TempDirectory directory;
  {
    PngDirectoryRecorder recorder(directory / "frames");
    auto frame = std::make_unique<pc::Frame>();
    frame->number = 1;
    recorder.Consume(*frame);
  }
  EXPECT_TRUE(directory.Entries().empty());
}

TEST(RecordedFrameName, HasSixDigits) {
  EXPECT_EQ(RecordedFrameName(1), "frame-000001.png");
  EXPECT_EQ(RecordedFrameName(123456), "frame-123456.png");
  // Six digits are a minimum: longer numbers are written in full, not cut, but then the names no
  // longer sort in frame order.
  EXPECT_EQ(RecordedFrameName(1234567), "frame-1234567.png");
}

}  // namespace
}  // namespace app
