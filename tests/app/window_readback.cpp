// The window's picture read back from the X server after each present: a
// sequence of frames that change a few pixels, a palette entry, everything
// (a one-pixel scroll), nothing, the window's size and the mode. Each time
// the window must hold the frame drawn whole (letterboxed, nearest
// neighbour), dot for dot: what was drawn of the changes only, and the
// rectangles handed to the display, left nothing out.
//
//   bbsad_window_readback      (needs DISPLAY; exit 77 when there is none)
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/messages/fatal_error.h"
#include "app/window/nearest_scaler.h"
#include "app/window/picture_placement.h"
#include "app/window/sdl_display.h"
#include "front/display_colours.h"
#include "front/screen_picture.h"
#include "pc/frame.h"

namespace {

// An X11 window and the connection it belongs to, both borrowed from SDL, so nothing here closes
// them. A null display means the window is not on X11. Inside this namespace the name hides Xlib's
// own type, hence the leading colons on the id.
struct Window {
  Display* display = nullptr;
  ::Window id = 0;
};

Window X11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads the version in the structure to learn its layout, so it must be filled in before the
  // call.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

// Waits until the window is on screen (mapped and viewable).
bool WaitUntilViewable(const Window& window) {
  // Gives up after 200 waits of 10 ms, about two seconds. Events are pumped each time so that SDL
  // keeps up with the window while it appears.
  for (int tries = 0; tries < 200; ++tries) {
    SDL_PumpEvents();
    XWindowAttributes attributes{};
    XGetWindowAttributes(window.display, window.id, &attributes);
    if (attributes.map_state == IsViewable) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// What the window should show: the frame drawn whole, black around it.
std::vector<uint32_t> Expected(const pc::Frame& frame, int width, int height) {
  front::ScreenPicture composer;
  // The frame number goes in as it does to Present, so whatever depends on it comes out alike in
  // both pictures.
  const front::PictureView picture = composer.Compose(frame, frame.number);
  const std::array<uint32_t, 256> palette = front::XrgbPalette(frame.dac);
  std::vector<uint32_t> colours(size_t(picture.width) * size_t(picture.height));
  for (size_t dot = 0; dot < colours.size(); ++dot) colours[dot] = palette[picture.dacEntries[dot]];
  std::vector<uint32_t> window(size_t(width) * size_t(height), 0);
  const SDL_Rect rect = app::LetterboxFor(width, height);
  // Scales straight into the middle of the window's pixels: the buffer starts at the picture's top
  // left corner, but its pitch is the whole window's width, so the bars stay at 0. In a window of
  // 700 x 420 the picture is 560 x 420 and starts 70 pixels into the row.
  app::NearestScaler().Scale(colours.data(), picture.width, picture.height,
                             {window.data() + size_t(rect.y) * size_t(width) + size_t(rect.x), rect.w,
                              rect.h, int(width * sizeof(uint32_t))});
  return window;
}

// Whether the window holds `frame`; says where it does not.
bool Holds(const Window& window, const pc::Frame& frame, const std::string& step) {
  // Makes the server work through the requests already sent before the window is read; otherwise
  // the image could be that of an earlier present.
  XSync(window.display, False);
  XWindowAttributes attributes{};
  XGetWindowAttributes(window.display, window.id, &attributes);
  // The size comes from the server and not from the caller, so the comparison fits the window as
  // it really is after a resize.
  const int width = attributes.width;
  const int height = attributes.height;
  XImage* image = XGetImage(window.display, window.id, 0, 0, unsigned(width), unsigned(height),
                            AllPlanes, ZPixmap);
  if (image == nullptr) {
    std::printf("FAILED: %s: the window could not be read\n", step.c_str());
    return false;
  }
  const std::vector<uint32_t> expected = Expected(frame, width, height);
  bool same = true;
  for (int y = 0; y < height && same; ++y) {
    for (int x = 0; x < width; ++x) {
      // Only the low 24 bits carry colour; the top byte is undefined on the screen and is masked
      // off on both sides.
      const uint32_t shown = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFFu;
      const uint32_t wanted = expected[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFFu;
      if (shown != wanted) {
        std::printf("FAILED: %s: the window shows %06X at %d,%d (of %d x %d) where the frame has %06X\n",
                    step.c_str(), shown, x, y, width, height, wanted);
        // Clearing the flag ends the outer loop as the break ends the inner one, so only the first
        // wrong pixel is reported and the image is still freed below.
        same = false;
        break;
      }
    }
  }
  XDestroyImage(image);
  if (same) std::printf("%s: the window holds the frame (%d x %d), dot for dot\n", step.c_str(), width, height);
  return same;
}

std::unique_ptr<pc::Frame> GraphicsFrame() {
  auto frame = std::make_unique<pc::Frame>();
  frame->number = 1;
  frame->mode = pc::DisplayMode::Unchained;
  for (int y = 0; y < pc::GraphicsHeight; ++y) {
    for (int x = 0; x < pc::GraphicsWidth; ++x) {
      frame->pixels[size_t(y) * pc::GraphicsWidth + size_t(x)] = uint8_t(x + 3 * y);
    }
  }
  // All 256 colours differ, so a wrong index cannot hide behind an equal colour: entries 5 and 69
  // share red 5 and blue 58, but their greens are 1 and 17.
  for (size_t entry = 0; entry < 256; ++entry) {
    frame->dac[entry * 3] = uint8_t(entry % 64);
    frame->dac[entry * 3 + 1] = uint8_t(entry / 4);
    frame->dac[entry * 3 + 2] = uint8_t(63 - entry % 64);
  }
  return frame;
}

std::unique_ptr<pc::Frame> TextFrame() {
  auto frame = std::make_unique<pc::Frame>();
  frame->number = 1;
  frame->mode = pc::DisplayMode::Text03h;
  for (size_t cell = 0; cell < pc::TextColumns * pc::TextRows; ++cell) {
    frame->text[cell * 2] = uint8_t('A' + cell % 26);
    // Attributes run from 1 to 127, which leaves bit 7, the blink bit, clear.
    frame->text[cell * 2 + 1] = uint8_t(cell % 127 + 1);
  }
  // Maps each text colour to the DAC entry of the same number, so the 16 entries set below are the
  // ones shown.
  for (uint8_t colour = 0; colour < 16; ++colour) frame->textColours[colour] = colour;
  for (size_t entry = 0; entry < 16; ++entry) {
    frame->dac[entry * 3] = uint8_t(entry * 4);
    frame->dac[entry * 3 + 1] = uint8_t(63 - entry * 4);
    frame->dac[entry * 3 + 2] = uint8_t(entry * 2);
  }
  return frame;
}

int Run() {
  app::SdlDisplay display;
  const Window window = X11WindowOf(display.window());
  if (window.display == nullptr) {
    std::printf("skipped: the window is not on an X11 display\n");
    return 77;
  }
  if (!WaitUntilViewable(window)) {
    std::printf("FAILED: the window did not appear\n");
    return 1;
  }
  std::unique_ptr<pc::Frame> frame = GraphicsFrame();
  // Holds must run before the number goes up, since it composes the expected picture from the same
  // number. The frame is captured by reference, so the lambda follows when the pointer is given a
  // text frame later.
  const auto present = [&](const std::string& step) {
    display.Present(*frame, frame->number);
    const bool holds = Holds(window, *frame, step);
    ++frame->number;
    return holds;
  };
  bool held = present("the first frame");
  const std::unique_ptr<pc::Frame> first = std::make_unique<pc::Frame>(*frame);
  // The four corners, then two dots three apart in row 100, at columns 160 and 163. Flipping the
  // top bit moves each index by 128, to another colour.
  for (const int at : {0, 319, 64'000 - 320, 63'999, 32'160, 32'163}) frame->pixels[size_t(at)] ^= 0x80;
  // The call stands to the left of && so that the step is presented and checked even after an
  // earlier one failed.
  held = present("six pixels changed") && held;
  // Turns the red of entry 10 from 10 into 53 while the pixels keep their indices.
  frame->dac[10 * 3] ^= 0x3F;
  held = present("a palette entry changed") && held;
  for (int y = 0; y < pc::GraphicsHeight; ++y) {
    uint8_t* row = &frame->pixels[size_t(y) * pc::GraphicsWidth];
    // Source and target overlap, which memmove allows. The last dot of the row keeps its old
    // value.
    std::memmove(row, row + 1, pc::GraphicsWidth - 1);
  }
  held = present("the picture scrolled by a pixel") && held;
  held = present("the same picture again") && held;
  SDL_SetWindowSize(display.window(), 700, 420);
  // The window manager resizes in its own time, so this waits up to about a second for the new
  // size to arrive.
  for (int tries = 0; tries < 100; ++tries) {
    SDL_PumpEvents();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(display.window(), &width, &height);
    if (width == 700 && height == 420) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  held = present("the window made 700 x 420") && held;
  const uint64_t number = frame->number;
  frame = TextFrame();
  frame->number = number;
  held = present("the text mode") && held;
  // Cell 1,000 is column 40 of row 12; its 'M' becomes 'z'.
  frame->text[2 * 1000] = 'z';
  held = present("a character changed") && held;
  *frame = *first;
  // Copying the first frame also brought back its old number. Two text frames were presented from
  // `number` on, so the sequence goes on at number + 2.
  frame->number = number + 2;
  held = present("back to graphics") && held;
  return held ? 0 : 1;
}

}  // namespace

int main() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    std::printf("skipped: DISPLAY is not set\n");
    return 77;
  }
  try {
    return Run();
  } catch (const app::FatalError& error) {
    std::printf("FAILED: %s\n", error.what());
    return 1;
  }
}
