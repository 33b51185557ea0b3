// The window's own controls: which keys work the window, where an
// integer-scaled picture goes, the display's refresh grid and the check of
// presents that claim to wait for it, and the screenshots of Ctrl+F5.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>

#include "front/display_colours.h"
#include "app/messages/fatal_error.h"
#include "app/window/key_map.h"
#include "app/window/picture_placement.h"
#include "app/window/refresh_schedule.h"
#include "app/window/screenshot.h"
#include "app/window/window_keys.h"
#include "tests/support/temp_directory.h"

namespace app {
namespace {

using namespace std::chrono_literals;

TEST(WindowCommand, FullScreenAndScreenshotKeysAndNothingElse) {
  struct Case {
    SDL_Scancode key;
    uint16_t modifiers;
    WindowCommand expected;
  };
  // F11 works with or without Shift, but Enter needs Alt and F5 needs Ctrl; the wrong modifier or
  // none gives None.
  const Case cases[] = {
      {SDL_SCANCODE_F11, 0, WindowCommand::ToggleFullScreen},
      {SDL_SCANCODE_F11, KMOD_LSHIFT, WindowCommand::ToggleFullScreen},
      {SDL_SCANCODE_RETURN, KMOD_LALT, WindowCommand::ToggleFullScreen},
      {SDL_SCANCODE_RETURN, KMOD_RALT, WindowCommand::ToggleFullScreen},
      {SDL_SCANCODE_KP_ENTER, KMOD_LALT, WindowCommand::ToggleFullScreen},
      {SDL_SCANCODE_F5, KMOD_LCTRL, WindowCommand::Screenshot},
      {SDL_SCANCODE_F5, KMOD_RCTRL, WindowCommand::Screenshot},
      {SDL_SCANCODE_RETURN, 0, WindowCommand::None},
      {SDL_SCANCODE_RETURN, KMOD_LCTRL, WindowCommand::None},
      {SDL_SCANCODE_F5, 0, WindowCommand::None},
      {SDL_SCANCODE_F5, KMOD_LALT, WindowCommand::None},
      {SDL_SCANCODE_F10, 0, WindowCommand::None},
      {SDL_SCANCODE_SPACE, KMOD_LALT, WindowCommand::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << SDL_GetScancodeName(c.key) << " mod " << c.modifiers);
    EXPECT_EQ(WindowCommandFor(c.key, c.modifiers), c.expected);
    // Keys that stay with the show are the ones the PC knows.
    if (c.expected == WindowCommand::None && c.key != SDL_SCANCODE_KP_ENTER) {
      // A key the window declines must still translate to a BIOS keystroke with the same
      // modifiers, as plain F5 and Alt+Space do here, or the show could not receive it.
      EXPECT_TRUE(BiosKeystroke(c.key, c.modifiers).has_value());
    }
  }
}

TEST(IntegerScale, TheLargestWholeMultipleOf320By240Centred) {
  struct Case {
    int width, height;
    SDL_Rect expected;
  };
  // The scale is the smaller of width / 320 and height / 240, rounded down, and the margins are
  // halved, rounding down. For 1920 x 1080 that is min(6, 4) = 4, so 1280 x 960 at (320, 60). At
  // 300 x 200 the scale would be 0, so the fitted picture takes over: 200 x 4 / 3 gives 266 wide,
  // with (300 - 266) / 2 = 17 to the left.
  const Case cases[] = {
      {960, 720, {0, 0, 960, 720}},       // 3 x exactly
      {1280, 1024, {0, 32, 1280, 960}},   // 4 x
      {1920, 1080, {320, 60, 1280, 960}}, // 4 x: 5 x would be 1200 high
      {959, 720, {159, 120, 640, 480}},   // one short of 3 x
      {2560, 1440, {320, 0, 1920, 1440}}, // 6 x
      {320, 240, {0, 0, 320, 240}},
      {300, 200, {17, 0, 266, 200}},      // below 1 x: the 4:3 letterbox
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const SDL_Rect rect = PictureRectFor(c.width, c.height, true);
    EXPECT_EQ(rect.x, c.expected.x);
    EXPECT_EQ(rect.y, c.expected.y);
    EXPECT_EQ(rect.w, c.expected.w);
    EXPECT_EQ(rect.h, c.expected.h);
  }
  // Without whole multiples the same window is filled to its height: 1080 x 4 / 3 = 1440.
  const SDL_Rect fitted = PictureRectFor(1920, 1080, false);
  EXPECT_EQ(fitted.w, 1440);
  EXPECT_EQ(fitted.h, 1080);
}

TEST(RefreshSchedule, AGridAtTheDisplaysRateFollowingPresentsThatWaited) {
  using Clock = RefreshSchedule::Clock;
  // A rate of 0 falls back to 60 refreshes a second, which also keeps the period from a division
  // by zero.
  RefreshSchedule unknown(0);
  EXPECT_NEAR(std::chrono::duration<double>(unknown.period()).count(), 1.0 / 60, 1e-9);
  RefreshSchedule schedule(75);
  // The times are made up from the clock's epoch, so nothing here sleeps or depends on the
  // machine's speed.
  const Clock::time_point start{};
  const auto period = schedule.period();
  EXPECT_NEAR(std::chrono::duration<double>(period).count(), 1.0 / 75, 1e-9);
  EXPECT_EQ(schedule.Next(start), start + period);  // the first question sets the phase
  EXPECT_EQ(schedule.Next(start + period), start + 2 * period);  // strictly after
  EXPECT_EQ(schedule.Next(start + 10 * period + 1ms), start + 11 * period);
  // A present that waited returned 3 ms into a period: the grid moves there.
  schedule.RefreshAt(start + 20 * period + 3ms);
  // The grid point at 20 periods + 3 ms is already 1 ms past, so the answer is one period of about
  // 13.3 ms after it.
  EXPECT_EQ(schedule.Next(start + 20 * period + 4ms), start + 21 * period + 3ms);
}

TEST(VsyncCheck, PresentsFasterThanHalfTheRateDoNotWait) {
  using Clock = RefreshSchedule::Clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
  struct Case {
    bool claimed;
    Clock::duration interval;
    bool waits;
  };
  // The limit lies at half a period, about 8.3 ms at 60 a second: two thirds (11.1 ms) still
  // counts as waiting, one third (5.6 ms) does not. A display that never claimed to wait stays at
  // false even when its timing is perfect.
  const Case cases[] = {
      {true, period, true},          // a real vsync
      {true, period * 2 / 3, true},  // a display a little faster than it says
      {true, period / 3, false},     // three presents a refresh
      {true, 1ms, false},            // returns at once
      {false, period, false},        // never claimed
  };
  for (const Case& c : cases) {
    VsyncCheck check(c.claimed);
    Clock::time_point when{};
    // Goes a few presents beyond PresentsToJudge, since n presents enclose only n - 1 intervals
    // and the verdict must have been reached by the end.
    for (int present = 0; present <= VsyncCheck::PresentsToJudge + 5; ++present) {
      check.PresentedBackToBack(when, period);
      when += c.interval;
    }
    EXPECT_EQ(check.waits(), c.waits) << c.interval.count();
  }
}

// Reads a PNG as packed 8-bit RGB through libpng's simplified interface. A failure gives an empty
// vector, so callers check the size before they index into it; width and height are left alone if
// even the header cannot be read.
std::vector<uint8_t> DecodeRgb(const std::filesystem::path& path, int& width, int& height) {
  png_image image{};
  // libpng refuses the structure unless its version is set before the first call.
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> rgb;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return rgb;
  image.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) rgb.clear();
  width = int(image.width);
  height = int(image.height);
  return rgb;
}

TEST(Screenshots, TakeTheNextFreeNameAndNeverOverwrite) {
  app_test::TempDirectory directory;
  // Occupies the second name in advance, so the second screenshot has to step over it to 0003.
  std::ofstream(directory / "bbsad-0002.png") << "someone else's";
  auto frame = std::make_unique<pc::Frame>();
  frame->mode = pc::DisplayMode::Unchained;
  frame->pixels[0] = 5;
  // Three bytes an entry: 5 x 3 = 15 is the red of entry 5, and 63 is the most a 6-bit DAC holds,
  // which must come out as 255.
  frame->dac[15] = 63;  // entry 5: red
  Screenshots shots(directory.path(), std::nullopt);
  EXPECT_EQ(shots.Save(*frame, 1), directory / "bbsad-0001.png");
  EXPECT_EQ(shots.Save(*frame, 1), directory / "bbsad-0003.png");
  EXPECT_EQ(directory.Entries(),
            (std::vector<std::string>{"bbsad-0001.png", "bbsad-0002.png", "bbsad-0003.png"}));
  std::ifstream kept(directory / "bbsad-0002.png");
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "someone else's");

  int width = 0;
  int height = 0;
  const std::vector<uint8_t> rgb = DecodeRgb(directory / "bbsad-0003.png", width, height);
  // With no scale given, the picture keeps its own 320 x 200 dots. The size is asserted because
  // the checks after it index into the vector.
  ASSERT_EQ(rgb.size(), 320u * 200 * 3);
  EXPECT_EQ(rgb[0], 255);  // the dot is the frame's red
  EXPECT_EQ(rgb[3], 0);
  struct stat status {};
  ASSERT_EQ(stat((directory / "bbsad-0003.png").c_str(), &status), 0);
  // umask can only be read by setting it, so it is set to 0 and put back at once. A file created
  // private to its owner and never widened would show 0600 below.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);  // an ordinary new file's permissions
}

TEST(Screenshots, ScaledLikeADirectoryRecording) {
  app_test::TempDirectory directory;
  auto frame = std::make_unique<pc::Frame>();
  frame->mode = pc::DisplayMode::Text03h;
  // Text is 720 dots wide, so a scale of 2 gives 1440, and the 4:3 shape makes the height 1440 x 3
  // / 4 = 1080 rather than twice 400.
  Screenshots shots(directory.path(), 2);
  const auto path = shots.Save(*frame, 1);
  int width = 0;
  int height = 0;
  EXPECT_EQ(DecodeRgb(path, width, height).size(), 1440u * 1080 * 3);
  EXPECT_EQ(width, 1440);
  EXPECT_EQ(height, 1080);
}

TEST(Screenshots, AnUnwritableDirectoryIsAnErrorThatLeavesNothing) {
  auto frame = std::make_unique<pc::Frame>();
  // Two kinds of failure: /proc/self exists but takes no new files, while the second directory
  // does not exist and must not be created by the attempt.
  Screenshots shots("/proc/self", std::nullopt);
  EXPECT_THROW(shots.Save(*frame, 1), FatalError);
  app_test::TempDirectory directory;
  Screenshots missing(directory / "missing", std::nullopt);
  EXPECT_THROW(missing.Save(*frame, 1), FatalError);
  EXPECT_TRUE(directory.Entries().empty());
}

TEST(ScreenshotName, HasFourDigitsAndGrowsPast9999) {
  EXPECT_EQ(ScreenshotName(1), "bbsad-0001.png");
  EXPECT_EQ(ScreenshotName(42), "bbsad-0042.png");
  // Four digits are a minimum: a fifth is added, not cut off.
  EXPECT_EQ(ScreenshotName(12345), "bbsad-12345.png");
}

}  // namespace
}  // namespace app
