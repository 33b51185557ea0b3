// The window: a resizable SDL2 window that shows frames as a 4:3 picture
// with sharp pixels, letterboxed (or at a whole multiple of 320 x 240). With
// a GPU, graphics go through a 320 x 200 streaming texture and text through
// a 720 x 400 one, scaled by the GPU; only the rows that changed are
// uploaded. Without one (an OpenGL that rasterises on the CPU, as under
// Xvfb), the picture is scaled here, nearest neighbour, straight into the
// window's own buffer at the window's size, writing only the pixels that
// changed and handing only their rectangles to the display.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "front/screen_picture.h"
#include "app/window/changed_pixels_scaler.h"
#include "app/window/picture_placement.h"
#include "pc/frame.h"

namespace app {

inline constexpr int DefaultWindowWidth = 960;
inline constexpr int DefaultWindowHeight = 720;

class SdlDisplay {
 public:
  // Throws FatalError: "no display available (...); try --headless" when
  // there is no display to open.
  explicit SdlDisplay(bool integerScale = false);
  ~SdlDisplay();
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  // Draws the frame (text blinking by `blinkFrame`) and presents it.
  void Present(const pc::Frame& frame, uint64_t blinkFrame) {
    Prepare(frame, blinkFrame);
    Show();
  }
  // The two halves of Present: drawing the picture into the window's
  // buffer (or texture and back buffer), ahead of the refresh, and showing
  // it, at the refresh: the part whose timing the eye sees is then short.
  void Prepare(const pc::Frame& frame, uint64_t blinkFrame);
  void Show();
  // Presents the last picture again (after an expose or a resize).
  void Redraw() {
    buffer_.surface = nullptr;
    Draw();
    Show();
  }

  void ToggleFullScreen();
  // Whether presents wait for the display's refresh (vsync).
  bool PresentsWaitForRefresh() const { return presentsWait_; }
  // The display's refresh rate in hertz, 0 when it does not say.
  int RefreshRate() const;
  // Hidden or minimised: nothing drawn would be seen.
  bool Hidden() const;
  SDL_Window* window() const { return sdl_.window; }

 private:
  struct Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // null when drawing into the window's buffer
    SDL_Texture* graphics = nullptr;   // 320 x 200
    SDL_Texture* text = nullptr;       // 720 x 400
  };
  // The last picture at its own size: DAC entries and their colours
  // (00RRGGBBh), and for a texture the colour of each pixel.
  struct Picture {
    std::vector<uint8_t> indices;
    Palette palette{};
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
  };

  void OpenRenderer();
  // Draws the last picture into the back buffer or the window's buffer.
  void Draw();
  void DrawWithGpu();
  void DrawInWindowBuffer();
  // Uploads the rows of the last picture that its texture does not hold.
  void UploadChangedRows(SDL_Texture* texture);
  void Close();

  Sdl sdl_;
  bool integerScale_;
  bool presentsWait_ = false;
  bool drawn_ = false;  // the last picture is drawn and not yet shown
  Picture last_;
  front::ScreenPicture picture_;
  // The window's buffer: what it shows, and what has changed in it since
  // the last present.
  struct WindowBuffer {
    ChangedPixelsScaler scaler;
    const SDL_Surface* surface = nullptr;  // the buffer drawn in; null: draw it whole
    int width = 0;
    int height = 0;
    bool whole = false;              // all of it is to be shown
    std::vector<SDL_Rect> changed;   // else these rectangles of it
    std::vector<uint32_t> staging;   // for a buffer that is not 32-bit RGB
  };
  WindowBuffer buffer_;
  Picture uploaded_;  // what the texture of its size holds
};

}  // namespace app
