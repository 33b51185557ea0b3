// Recordings as bbsad makes them: a whole headless run with a key to the
// end screen as a directory, a GIF and an MP4 (and a WebM), their sizes
// under --scale, the frame count and rate ffprobe reads, and what is left
// when ffmpeg is missing or the run is interrupted (the frames so far).
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "pc/timing.h"
#include "tests/support/gif_decode.h"
#include "tests/support/run_binary.h"
#include "tests/support/temp_directory.h"

namespace app_test {
namespace {

// A picture decoded to plain RGB, three bytes a pixel, row after row without padding, whatever
// form the file has. Tests that compare colours use this; StoredPng is for those that check the
// stored form.
struct Png {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

// Uses libpng's simplified interface. A header that can't be read leaves a 0 x 0 picture; a
// failure later, in the pixels, leaves the size set but rgb empty.
Png ReadPng(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Png png;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return png;
  // Must stand between begin and finish: it makes libpng expand palette pictures to RGB, and
  // PNG_IMAGE_SIZE on the next line is computed from it.
  image.format = PNG_FORMAT_RGB;
  png.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr) == 0) png.rgb.clear();
  png.width = int(image.width);
  png.height = int(image.height);
  return png;
}

// A PNG as it is stored: its colour type and depth, and for an 8-bit
// palette picture its indices and palette.
struct StoredPng {
  // Stays false unless ReadStored gets through the file. A readable picture that is not an 8-bit
  // palette one has read true but no indices or palette.
  bool read = false;
  int colourType = -1;
  int bitDepth = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;
  std::vector<uint8_t> palette;  // 3 bytes per entry
};

// libpng's part: plain values only between its setjmp and the end.
bool ReadStored(png_structp png, png_infop info, std::FILE* file, StoredPng* out) {
  // libpng's default error handling jumps back here, so a damaged file returns false and the
  // caller still gets to release everything. Fields filled before the error stay filled.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  out->width = int(png_get_image_width(png, info));
  out->height = int(png_get_image_height(png, info));
  out->colourType = png_get_color_type(png, info);
  out->bitDepth = png_get_bit_depth(png, info);
  // Other kinds count as read, so that the test can report the colour type or depth it found.
  if (out->colourType != PNG_COLOR_TYPE_PALETTE || out->bitDepth != 8) return true;
  png_colorp palette = nullptr;
  int entries = 0;
  // The palette array belongs to libpng and goes away with the read struct, so the entries are
  // copied out.
  png_get_PLTE(png, info, &palette, &entries);
  for (int entry = 0; entry < entries; ++entry) {
    out->palette.insert(out->palette.end(), {palette[entry].red, palette[entry].green, palette[entry].blue});
  }
  out->indices.resize(size_t(out->width) * size_t(out->height));
  // At 8 bits an index is one byte, so row y starts at y * width.
  for (int y = 0; y < out->height; ++y) png_read_row(png, &out->indices[size_t(y) * out->width], nullptr);
  // Reads on to the end of the file, so damage behind the pixels also makes the read fail.
  png_read_end(png, nullptr);
  return true;
}

// Owns the file and libpng's structs, while ReadStored makes the calls that may jump. Both
// outcomes come back here, so the release is written once.
StoredPng ReadStoredPng(const std::filesystem::path& path) {
  StoredPng stored;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return stored;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  stored.read = ReadStored(png, info, file, &stored);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return stored;
}

// Eight lower-case digits with leading zeros, as the trace writes its CRCs, so the two compare as
// text: 0x1a2b becomes "00001a2b".
std::string Crc32Hex(const std::vector<uint8_t>& bytes) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08lx", crc32(0, bytes.data(), uInt(bytes.size())));
  return hex;
}

size_t Lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  size_t count = 0;
  for (std::string line; std::getline(in, line);) ++count;
  return count;
}

// The name is passed as the shell's $0 instead of being pasted into the script, so it needs no
// quoting of its own.
bool HaveProgram(const std::string& name) {
  return RunProgram({"sh", "-c", "command -v \"$0\" >/dev/null", name}).exitStatus == 0;
}

// ffprobe's key=value lines for the first video stream.
std::map<std::string, std::string> Probe(const std::filesystem::path& video) {
  // With -count_frames ffprobe decodes the whole stream, so nb_read_frames is a real count and not
  // what the container claims.
  const BinaryRun run = RunProgram(
      {"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
       "stream=codec_name,width,height,pix_fmt,r_frame_rate,nb_read_frames", "-of",
       "default=noprint_wrappers=1", video.string()});
  std::map<std::string, std::string> values;
  std::istringstream in(run.standardOutput);
  for (std::string line; std::getline(in, line);) {
    const size_t equals = line.find('=');
    // Lines without an equals sign are dropped. If ffprobe fails the map lacks its keys, and the
    // tests' at() throws, which fails them.
    if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return values;
}

// googletest builds a new fixture for each test, so every test has its own directory_ and may
// reuse file names. Several tests compare its whole list of entries, so helper files put there
// would make them fail.
class RecordingTest : public testing::Test {
 protected:
  void SetUp() override {
    if (BbsadPath().empty()) GTEST_SKIP() << "BBSAD_BINARY_DIR is not set";
  }
  void SkipWithoutFfmpeg() {
    if (!HaveProgram("ffmpeg") || !HaveProgram("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
  }
  TempDirectory directory_;
};

// A key three seconds in; the trace and every recording have one row or
// picture per displayed frame, the end screen at the refresh after the
// program's end included.
constexpr const char* KeyFrame = "210";

// Two runs with the same key: the first gives the trace and the directory, the second the GIF. The
// GIF is measured against the first run's frames, so the test relies on equal options giving equal
// shows.
TEST_F(RecordingTest, AWholeRunToTheEndScreenAsADirectoryAndAGif) {
  const auto trace = directory_ / "run.csv";
  const auto frames = directory_ / "frames";
  const auto gifPath = directory_ / "show.gif";
  ASSERT_EQ(RunBbsad({"--headless", "--key-at", KeyFrame, "--trace", trace.string(), "--record",
                      frames.string()}).exitStatus, 0);
  const BinaryRun gifRun = RunBbsad({"--headless", "--key-at", KeyFrame, "--record", gifPath.string()});
  ASSERT_EQ(gifRun.exitStatus, 0) << gifRun.standardError;
  EXPECT_EQ(gifRun.standardOutput, std::string(22, '\n'));
  EXPECT_EQ(gifRun.standardError, "");  // no progress line off a terminal
  // The list is exact: a temporary left beside the GIF would fail here.
  EXPECT_EQ(directory_.Entries(), (std::vector<std::string>{"frames", "run.csv", "show.gif"}));

  const size_t recorded = Lines(trace) - 1;  // less the header
  // With the key at 210, this asks for more than 70 further frames, so a show that stopped dead at
  // the key would not pass.
  ASSERT_GT(recorded, 280u);
  EXPECT_EQ(TempDirectory::EntriesOf(frames).size(), recorded);
  char lastName[32];
  // File numbers start at 1, so the last file's number is the frame count: 300 frames end with
  // frame-000300.png.
  std::snprintf(lastName, sizeof lastName, "frame-%06zu.png", recorded);
  const Png endScreen = ReadPng(frames / lastName);
  ASSERT_EQ(endScreen.width, 720);
  ASSERT_EQ(endScreen.height, 400);
  EXPECT_NE(endScreen.rgb, std::vector<uint8_t>(endScreen.rgb.size(), 0)) << "the end screen is drawn";

  const DecodedGif gif = DecodeGif(gifPath);
  ASSERT_TRUE(gif.ok) << gif.error;
  EXPECT_EQ(gif.width, 960);
  EXPECT_EQ(gif.height, 720);
  // GIF delays are whole centiseconds, but a refresh at about 70 Hz lasts about 1.43 of them.
  // Single delays can't be exact, so the total is compared: 280 frames make about 400
  // centiseconds.
  const double realCentiseconds = double(recorded) * 100.0 / pc::RefreshHz;
  EXPECT_NEAR(gif.TotalDelay(), realCentiseconds, realCentiseconds * 0.02);
  // The stricter bound for a run this long, where 2 percent is about 8 centiseconds. It fails if
  // the rounding errors of single delays add up.
  EXPECT_NEAR(gif.TotalDelay(), realCentiseconds, 1.0);
  // Many viewers play delays below 2 centiseconds much more slowly. As 2 is longer than one
  // refresh, the GIF has to hold fewer pictures than the show has frames.
  for (const GifPicture& picture : gif.pictures) EXPECT_GE(picture.delay, 2);
  // It ends on the end screen: the directory's last frame, fitted to 960 x 720.
  for (int y = 0; y < 720; y += 7) {
    // A sample of 103 rows with 192 pixels each. The picture is stretched by 9/5 down and 4/3
    // across; steps of 7 and 5 share no factor with 9 and 4, so the samples meet every position of
    // the stretch pattern.
    for (int x = 0; x < 960; x += 5) {
      const uint8_t* shown = &gif.finalCanvas[(size_t(y) * 960 + size_t(x)) * 3];
      // Nearest pixel, rounded down: canvas pixel (5, 7) comes from column 5 * 720 / 960 = 3 and
      // row 7 * 400 / 720 = 3.
      const uint8_t* frame = &endScreen.rgb[(size_t(y * 400 / 720) * 720 + size_t(x * 720 / 960)) * 3];
      ASSERT_EQ(std::vector<uint8_t>(shown, shown + 3), std::vector<uint8_t>(frame, frame + 3))
          << x << "," << y;
    }
  }
}

// Every PNG of a run is an 8-bit palette picture whose palette is the
// frame's DAC widened to 8 bits, and in the graphics modes its indices are
// the frame's colour indices (their CRC is the trace's). Frames past the
// trace's are the end screen, 720 x 400.
TEST_F(RecordingTest, EveryPngIsAPalettePictureOfTheTracedFrame) {
  const auto trace = directory_ / "run.csv";
  const auto frames = directory_ / "frames";
  ASSERT_EQ(RunBbsad({"--headless", "--key-at", KeyFrame, "--trace", trace.string(), "--record",
                      frames.string()}).exitStatus, 0);
  // Field 0 of a row is the frame number, which gives the file name; field 4 is the CRC of the DAC
  // and field 5 that of the picture's contents.
  std::map<std::string, std::vector<std::string>> traced;  // by file name
  std::ifstream rows(trace);
  std::string row;
  std::getline(rows, row);  // the header
  while (std::getline(rows, row)) {
    std::vector<std::string> fields;
    std::istringstream in(row);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    ASSERT_EQ(fields.size(), 6u) << row;
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", std::stoi(fields[0]));
    traced[name] = fields;
  }
  const std::vector<std::string> names = TempDirectory::EntriesOf(frames);
  ASSERT_GE(names.size(), traced.size());
  size_t checked = 0;
  // Overwritten for each picture, so after the loop it speaks of the last one. This needs the
  // names in frame order, which the zero-padded numbers give when sorted.
  bool lastIsText = false;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const StoredPng png = ReadStoredPng(frames / name);
    ASSERT_TRUE(png.read) << name;
    ASSERT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE) << name;
    ASSERT_EQ(png.bitDepth, 8) << name;
    // 256 entries of 3 bytes.
    ASSERT_EQ(png.palette.size(), 768u) << name;
    std::vector<uint8_t> dac;
    for (const uint8_t component : png.palette) {
      // A 6-bit value is widened by repeating its top two bits at the bottom: 42 becomes 168 + 2 =
      // 170, and 63 becomes 255. A plain shift would store 168, which fails here, as 168 widens to
      // 170.
      ASSERT_EQ(component, uint8_t(component >> 2 << 2 | component >> 6)) << name << " widened";
      // Back to the DAC's 6 bits, over which the trace's CRC is taken.
      dac.push_back(component >> 2);
    }
    const auto found = traced.find(name);
    if (found == traced.end()) {
      // Pictures without a row may only follow all those with one; an earlier index means a gap in
      // the trace.
      ASSERT_GE(i, traced.size()) << name << " is past the traced frames";
    } else {
      EXPECT_EQ(Crc32Hex(dac), found->second[4]) << name;
      ++checked;
    }
    lastIsText = png.width == 720;
    if (lastIsText) {
      EXPECT_EQ(png.height, 400) << name;
    } else {
      ASSERT_EQ(png.width, 320) << name;
      ASSERT_EQ(png.height, 200) << name;
      ASSERT_NE(found, traced.end()) << name;
      // Only for graphics frames: in text mode the trace's field covers the screen's character
      // cells, not the pixels drawn from them.
      EXPECT_EQ(Crc32Hex(png.indices), found->second[5]) << name;
    }
  }
  // Shows the other direction, that no traced frame lacks its PNG.
  EXPECT_EQ(checked, traced.size());
  EXPECT_GT(checked, 280u);
  EXPECT_TRUE(lastIsText) << "the last frame shows the end screen";
}

// A video has one size throughout, so the 320 x 200 frames and the 720 x 400 end screen are both
// fitted to 960 x 720.
TEST_F(RecordingTest, AnMp4HasEveryFrameAtTheAdaptersRate) {
  SkipWithoutFfmpeg();
  const auto trace = directory_ / "run.csv";
  const auto video = directory_ / "show.mp4";
  const BinaryRun run = RunBbsad({"--headless", "--key-at", KeyFrame, "--trace", trace.string(),
                                  "--record", video.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(directory_.Entries(), (std::vector<std::string>{"run.csv", "show.mp4"}));
  const auto probe = Probe(video);
  EXPECT_EQ(probe.at("codec_name"), "h264");
  EXPECT_EQ(probe.at("width"), "960");
  EXPECT_EQ(probe.at("height"), "720");
  EXPECT_EQ(probe.at("pix_fmt"), "yuv420p");
  // Both numbers divided by 200. The fraction is compared as text, so a rate rounded to 70 or
  // 70.09 fails.
  EXPECT_EQ(probe.at("r_frame_rate"), "125875/1796");  // 25,175,000 / 359,200
  // Equal counts mean that the encoder neither dropped nor doubled frames to even out the rate.
  EXPECT_EQ(probe.at("nb_read_frames"), std::to_string(Lines(trace) - 1));
}

// The GIF is the same file at every run (its pictures are coded on
// several threads), and ffmpeg and ImageMagick read every picture of it
// as giflib does: over five seconds of the show, its fade-in and sweep.
TEST_F(RecordingTest, AGifIsTheSameEveryRunAndEveryDecoderReadsItAlike) {
  SkipWithoutFfmpeg();
  if (!HaveProgram("convert")) GTEST_SKIP() << "ImageMagick is not installed";
  const auto first = directory_ / "first.gif";
  const auto second = directory_ / "second.gif";
  for (const auto& path : {first, second}) {
    const BinaryRun run = RunBbsad({"--headless", "--frames", "350", "--scale", "1", "--record", path.string()});
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  }
  auto bytesOf = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  ASSERT_EQ(bytesOf(first), bytesOf(second));

  const DecodedGif gif = DecodeGif(first, true);
  ASSERT_TRUE(gif.ok) << gif.error;
  // 350 frames last about 499 centiseconds, which at 2 or more each is at most 249 pictures. More
  // than 200 shows that few are merged beyond that need.
  ASSERT_GT(gif.pictures.size(), 200u);
  const size_t pictureBytes = size_t(gif.width) * size_t(gif.height) * 3;
  std::vector<std::string> giflibSums;
  for (const GifPicture& picture : gif.pictures) {
    // Starts from 0, as ffmpeg's framecrc does, and not from Adler-32's usual 1, which would give
    // other sums.
    const uLong sum = adler32(0, picture.canvas.data(), uInt(picture.canvas.size()));
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", sum);
    giflibSums.push_back(text);
  }
  // ffmpeg: one Adler-32 of each picture as RGB, the last field of its lines.
  const BinaryRun ffmpeg = RunProgram({"ffmpeg", "-v", "error", "-i", first.string(), "-fps_mode",
                                       "passthrough", "-pix_fmt", "rgb24", "-f", "framecrc", "-"});
  ASSERT_EQ(ffmpeg.exitStatus, 0) << ffmpeg.standardError;
  std::vector<std::string> ffmpegSums;
  std::istringstream lines(ffmpeg.standardOutput);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    // Earlier fields hold times and sizes; the checksum follows the last space, in the form 0x and
    // eight digits used above.
    ffmpegSums.push_back(line.substr(line.rfind(' ') + 1));
  }
  // Compares the number of pictures too, which is why ffmpeg runs with passthrough: at a constant
  // rate it could repeat or drop some.
  EXPECT_EQ(ffmpegSums, giflibSums);
  // ImageMagick: every picture drawn over the ones before, as raw RGB.
  const auto raw = directory_ / "pictures.rgb";
  const BinaryRun magick = RunProgram({"convert", first.string(), "-coalesce", "rgb:" + raw.string()});
  ASSERT_EQ(magick.exitStatus, 0) << magick.standardError;
  const std::string pictures = bytesOf(raw);
  // Checked before the loop so that memcmp stays inside the data. At scale 1 a picture is 320 *
  // 240 * 3 = 230,400 bytes.
  ASSERT_EQ(pictures.size(), pictureBytes * gif.pictures.size());
  for (size_t picture = 0; picture < gif.pictures.size(); ++picture) {
    ASSERT_EQ(std::memcmp(pictures.data() + picture * pictureBytes, gif.pictures[picture].canvas.data(),
                          pictureBytes), 0)
        << "picture " << picture;
  }
}

TEST_F(RecordingTest, ScaleSetsEveryRecordedSize) {
  const auto frames = directory_ / "frames";
  // A key already waiting: the show ends at once, in text mode.
  ASSERT_EQ(RunBbsad({"--headless", "--key-at", "0", "--scale", "2", "--record", frames.string()})
                .exitStatus, 0);
  const auto names = TempDirectory::EntriesOf(frames);
  ASSERT_GT(names.size(), 2u);
  const Png first = ReadPng(frames / names.front());
  const Png last = ReadPng(frames / names.back());
  // With --scale a directory's pictures become 4:3, each from its own mode: 320 x 240 doubled for
  // graphics, 720 x 540 doubled for the text screen at the end.
  EXPECT_EQ(first.width, 640);
  EXPECT_EQ(first.height, 480);
  EXPECT_EQ(last.width, 1440);
  EXPECT_EQ(last.height, 1080);

  ASSERT_EQ(RunBbsad({"--headless", "--key-at", "0", "--scale", "1", "--record",
                      (directory_ / "small.gif").string()}).exitStatus, 0);
  const DecodedGif gif = DecodeGif(directory_ / "small.gif");
  ASSERT_TRUE(gif.ok) << gif.error;
  // Unlike the directory, a GIF keeps one size, the graphics one, although this run ends in text
  // mode.
  EXPECT_EQ(gif.width, 320);
  EXPECT_EQ(gif.height, 240);

  // A plain return and not a skip, as the checks above have already run and should count.
  if (!HaveProgram("ffprobe") || !HaveProgram("ffmpeg")) return;
  const auto webm = directory_ / "small.webm";
  ASSERT_EQ(RunBbsad({"--headless", "--frames", "30", "--scale", "2", "--record", webm.string()})
                .exitStatus, 0);
  const auto probe = Probe(webm);
  EXPECT_EQ(probe.at("codec_name"), "vp9");
  EXPECT_EQ(probe.at("width"), "640");
  EXPECT_EQ(probe.at("height"), "480");
  EXPECT_EQ(probe.at("nb_read_frames"), "30");
}

TEST_F(RecordingTest, FramesBeyondTheEndGoOnShowingTheEndScreen) {
  const auto frames = directory_ / "frames";
  const auto trace = directory_ / "run.csv";
  ASSERT_EQ(RunBbsad({"--headless", "--key-at", "0", "--frames", "400", "--trace", trace.string(),
                      "--record", frames.string()}).exitStatus, 0);
  const auto names = TempDirectory::EntriesOf(frames);
  ASSERT_EQ(names.size(), 400u);
  EXPECT_EQ(names.back(), "frame-000400.png");
  EXPECT_EQ(Lines(trace), 401u) << "a header and the same 400 frames";
  // The cursor blinks: 8 frames lit, 8 dark.
  EXPECT_NE(ReadPng(frames / "frame-000392.png").rgb, ReadPng(frames / "frame-000400.png").rgb);
  // 384 is 16 frames before 400, a full blink, so the pictures match; 392 is half a blink away.
  // Together they show that nothing but the cursor's phase changes.
  EXPECT_EQ(ReadPng(frames / "frame-000384.png").rgb, ReadPng(frames / "frame-000400.png").rgb);
}

TEST_F(RecordingTest, WithoutFfmpegVideosFailBeforeTheShowWithOneLine) {
  for (const char* name : {"show.mp4", "show.webm"}) {
    SCOPED_TRACE(name);
    BinaryOptions options;
    // This directory is never made, so no ffmpeg can be found through it and Entries() below can
    // still be empty.
    options.environment["PATH"] = (directory_ / "empty").string();
    const BinaryRun run = RunBbsad({"--headless", "--frames", "5", "--record", (directory_ / name).string()},
                                   options);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.standardOutput, "");
    // rfind from position 0 can only match at the start, so this tests the prefix.
    EXPECT_EQ(run.standardError.rfind("bbsad: cannot record ", 0), 0u) << run.standardError;
    EXPECT_NE(run.standardError.find("ffmpeg is not on the PATH"), std::string::npos);
    // The first newline is also the last character, so the message is exactly one line.
    EXPECT_EQ(run.standardError.find('\n'), run.standardError.size() - 1);
    EXPECT_TRUE(directory_.Entries().empty());
  }
}

// Interrupted, a recording is finished with the frames so far: as many as
// the closing line counts.
TEST_F(RecordingTest, AnInterruptedRecordingKeepsTheFramesSoFar) {
  // The GIF needs no outside program to be made or read here, so it is tested everywhere.
  std::vector<std::string> names = {"show.gif"};
  if (HaveProgram("ffmpeg") && HaveProgram("ffprobe")) names.push_back("show.mp4");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    BinaryOptions options;
    options.signalAfter = {std::chrono::milliseconds(700), SIGINT};
    const auto path = directory_ / name;
    // Far more frames than 700 milliseconds allow, so only the signal can end the run.
    const BinaryRun run =
        RunBbsad({"--headless", "--frames", "1000000000", "--record", path.string()}, options);
    // 128 plus SIGINT's number 2, the shells' convention for a program ended by that signal.
    EXPECT_EQ(run.exitStatus, 130) << run.standardError;
    EXPECT_EQ(directory_.Entries(), std::vector<std::string>{name}) << "no temporary";
    const std::string before = "bbsad: interrupted by SIGINT after ";
    ASSERT_EQ(run.standardError.rfind(before, 0), 0u) << run.standardError;
    // stoull stops at the first character that is not a digit, so the words after the count don't
    // matter.
    const uint64_t frames = std::stoull(run.standardError.substr(before.size()));
    ASSERT_GT(frames, 0u);
    if (name.ends_with(".gif")) {
      const DecodedGif gif = DecodeGif(path);
      ASSERT_TRUE(gif.ok) << gif.error;
      // 2 centiseconds are about 1.4 frames, so a lost or extra picture of several frames shows.
      EXPECT_NEAR(gif.TotalDelay(), double(frames) * 100.0 / pc::RefreshHz, 2.0);
    } else {
      EXPECT_EQ(Probe(path).at("nb_read_frames"), std::to_string(frames));
    }
    // The next round again expects its own file to be the directory's only entry.
    std::filesystem::remove(path);
  }
}

}  // namespace
}  // namespace app_test
