/*
 * Opens the window and shows composed frames in it by one of two routes, chosen once when the
 * display is opened: a renderer with textures, or, when sdl_.renderer is null, the window's own
 * surface. Prepare keeps a copy of the picture in last_ and draws it; Show hands the result to the
 * display and clears drawn_. Because last_ outlives the frame, Redraw can repeat it without a new
 * one. Each route compares with what it drew before, so that unchanged parts cost little, and that
 * memory has to be dropped whenever the target's contents are lost.
 */
#include "app/window/sdl_display.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "front/display_colours.h"
#include "app/messages/fatal_error.h"
#include "front/text/text_renderer.h"
#include "app/window/x11_errors.h"

namespace app {
namespace {

constexpr unsigned GlRendererString = 0x1F01;  // GL_RENDERER
// More changed rectangles than this waiting for a present: the whole
// buffer is shown instead.
constexpr size_t MostChangedRectangles = 1024;

[[noreturn]] void NoDisplay(const std::string& reason) {
  throw FatalError("no display available (" + reason + "); try --headless");
}

// A variable set to the empty string counts as not set.
bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

SDL_Texture* StreamingTexture(SDL_Renderer* renderer, int width, int height) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                           SDL_TEXTUREACCESS_STREAMING, width, height);
  if (texture == nullptr) {
    throw FatalError(std::string("cannot create the window's picture: ") + SDL_GetError());
  }
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return texture;
}

// An OpenGL renderer whose GL draws on the CPU (llvmpipe, softpipe): SDL's
// software renderer plus our own scaling costs a small part of its time.
bool RasterisesOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // When the renderer cannot be queried it is taken to be a real GPU one, and kept.
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  // Comparing six characters also matches SDL's "opengles" and "opengles2" drivers.
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  // Looked up through SDL, so the program need not link to a GL library; it needs the context that
  // creating the renderer made.
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  const char* name = reinterpret_cast<const char*>(getString(GlRendererString));
  return name != nullptr && (std::strstr(name, "llvmpipe") != nullptr ||
                             std::strstr(name, "softpipe") != nullptr ||
                             std::strstr(name, "Software") != nullptr);
}

// Without a DRM render node there is no GPU to draw with, and OpenGL would
// rasterise on the CPU: then the window's own buffer is used at once, without
// the start-up cost of making a GL context only to find that out.
bool HasGpuRenderNode() {
  // With the error code, a missing /dev/dri gives an empty range instead of an exception, and the
  // answer is false.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
}

}  // namespace

SdlDisplay::SdlDisplay(bool integerScale) : integerScale_(integerScale) {
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
    NoDisplay("DISPLAY and WAYLAND_DISPLAY are not set");
  }
  // SIGINT and SIGTERM are bbsad's own (see interrupt.h).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Hints come before SDL_Init and the window, as SDL reads them while setting those up.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Drawing without a GPU goes straight into the window's own buffer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Before SDL: its own handler passes every error on to the one it found,
  // and puts that one back when it quits.
  InstallX11ErrorHandlers();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) NoDisplay(SDL_GetError());
  sdl_.window = SDL_CreateWindow("bbsad", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 DefaultWindowWidth, DefaultWindowHeight, SDL_WINDOW_RESIZABLE);
  if (sdl_.window == nullptr) {
    // Copied first, because SDL_Quit may discard the error text.
    const std::string reason = SDL_GetError();
    SDL_Quit();
    NoDisplay(reason);
  }
  try {
    OpenRenderer();
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the window and SDL
    // are released here.
    Close();
    throw;
  }
  // No picture exists yet (last_.width is 0), so this shows the window without one.
  Redraw();
}

// Returning early with sdl_.renderer null is what selects the window's buffer; presentsWait_ then
// stays false.
void SdlDisplay::OpenRenderer() {
  if (!Set("SDL_RENDER_DRIVER") && !HasGpuRenderNode() &&
      SDL_GetWindowSurface(sdl_.window) != nullptr) {
    return;
  }
  sdl_.renderer = SDL_CreateRenderer(sdl_.window, -1, SDL_RENDERER_PRESENTVSYNC);
  // A renderer the user asked for (SDL_RENDER_DRIVER) is kept as it is.
  if (sdl_.renderer != nullptr && !Set("SDL_RENDER_DRIVER") &&
      RasterisesOnTheCpu(sdl_.renderer)) {
    SDL_DestroyRenderer(sdl_.renderer);
    // Cleared at once, so that neither Draw nor Close uses the destroyed renderer if the next step
    // returns or fails.
    sdl_.renderer = nullptr;
    if (SDL_GetWindowSurface(sdl_.window) != nullptr) return;
    sdl_.renderer = SDL_CreateRenderer(sdl_.window, -1, SDL_RENDERER_PRESENTVSYNC);
  }
  if (sdl_.renderer == nullptr) {
    throw FatalError(std::string("cannot draw in the window: ") + SDL_GetError());
  }
  sdl_.graphics = StreamingTexture(sdl_.renderer, pc::GraphicsWidth, pc::GraphicsHeight);
  sdl_.text = StreamingTexture(sdl_.renderer, front::TextPictureWidth, front::TextPictureHeight);
  SDL_SetRenderDrawColor(sdl_.renderer, 0, 0, 0, 255);
  SDL_RendererInfo info{};
  // This is only the renderer's claim; VsyncCheck tests it against the timing of real presents.
  presentsWait_ = SDL_GetRendererInfo(sdl_.renderer, &info) == 0 &&
                  (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

void SdlDisplay::ToggleFullScreen() {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains the plain full-screen bit, so either kind of full
  // screen counts as full.
  const bool full = (SDL_GetWindowFlags(sdl_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(sdl_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Redraw();
}

int SdlDisplay::RefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(sdl_.window);
  // The 0 returned on failure makes RefreshSchedule fall back to AssumedRefreshRate.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

bool SdlDisplay::Hidden() const {
  return (SDL_GetWindowFlags(sdl_.window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

void SdlDisplay::Close() {
  if (X11ConnectionLost()) {
    sdl_ = {};  // nothing can be asked of a lost connection, not even to close
    return;
  }
  // Textures belong to the renderer and the renderer to the window, so they go in that order, with
  // SDL itself last.
  if (sdl_.text != nullptr) SDL_DestroyTexture(sdl_.text);
  if (sdl_.graphics != nullptr) SDL_DestroyTexture(sdl_.graphics);
  if (sdl_.renderer != nullptr) SDL_DestroyRenderer(sdl_.renderer);
  if (sdl_.window != nullptr) SDL_DestroyWindow(sdl_.window);
  sdl_ = {};
  SDL_Quit();
}

SdlDisplay::~SdlDisplay() { Close(); }

void SdlDisplay::Prepare(const pc::Frame& frame, uint64_t blinkFrame) {
  const front::PictureView picture = picture_.Compose(frame, blinkFrame);
  const std::array<uint32_t, 256> palette = front::XrgbPalette(frame.dac);
  const size_t dots = size_t(picture.width) * size_t(picture.height);
  last_.width = picture.width;
  last_.height = picture.height;
  // The indices are copied, so a later Redraw does not depend on the composed view.
  last_.indices.assign(picture.dacEntries, picture.dacEntries + dots);
  last_.palette = palette;
  if (sdl_.renderer != nullptr) {
    last_.pixels.resize(dots);
    // Only textures need a colour per pixel; the window buffer's scaler takes indices and palette.
    for (size_t dot = 0; dot < dots; ++dot) last_.pixels[dot] = palette[picture.dacEntries[dot]];
    UploadChangedRows(picture.width == pc::GraphicsWidth ? sdl_.graphics : sdl_.text);
  }
  Draw();
}

// Trims equal rows from the top and the bottom and uploads the single band between. If only rows
// 10 and 50 differ, rows 10 to 50 go up, 41 in all, including the unchanged ones among them.
void SdlDisplay::UploadChangedRows(SDL_Texture* texture) {
  const size_t rowPixels = size_t(last_.width);
  const size_t rowBytes = rowPixels * sizeof(uint32_t);
  int top = 0;
  int bottom = last_.height;
  // uploaded_ describes one texture at a time, so a switch between text and graphics fails this
  // test and uploads every row.
  if (uploaded_.width == last_.width && uploaded_.height == last_.height) {
    const auto sameRow = [&](int row) {
      return std::memcmp(&last_.pixels[size_t(row) * rowPixels],
                         &uploaded_.pixels[size_t(row) * rowPixels], rowBytes) == 0;
    };
    while (top < bottom && sameRow(top)) ++top;
    while (bottom > top && sameRow(bottom - 1)) --bottom;
  }
  if (top == bottom) return;
  const SDL_Rect rows{0, top, last_.width, bottom - top};
  SDL_UpdateTexture(texture, &rows, &last_.pixels[size_t(top) * rowPixels], int(rowBytes));
  uploaded_.width = last_.width;
  uploaded_.height = last_.height;
  uploaded_.pixels.resize(last_.pixels.size());
  // Rows outside the band are already equal, so copying the band alone brings uploaded_ level with
  // last_.
  std::memcpy(&uploaded_.pixels[size_t(top) * rowPixels], &last_.pixels[size_t(top) * rowPixels],
              size_t(bottom - top) * rowBytes);
}

void SdlDisplay::Draw() {
  if (sdl_.renderer != nullptr) {
    DrawWithGpu();
  } else {
    DrawInWindowBuffer();
  }
  drawn_ = true;
}

void SdlDisplay::Show() {
  // A back buffer holds nothing after a present: draw again.
  if (!drawn_) Draw();
  // Cleared for both routes; a second Show without a Prepare therefore draws first.
  drawn_ = false;
  if (sdl_.renderer != nullptr) {
    SDL_RenderPresent(sdl_.renderer);
    return;
  }
  // When neither whole nor changed is set, the display already has this picture and nothing is
  // sent.
  if (buffer_.whole) {
    SDL_UpdateWindowSurface(sdl_.window);
  } else if (!buffer_.changed.empty()) {
    SDL_UpdateWindowSurfaceRects(sdl_.window, buffer_.changed.data(), int(buffer_.changed.size()));
  }
  buffer_.whole = false;
  buffer_.changed.clear();
}

void SdlDisplay::DrawWithGpu() {
  int width = 0;
  int height = 0;
  // Asked at each draw, so a resized window gets a new placement without further bookkeeping.
  SDL_GetRendererOutputSize(sdl_.renderer, &width, &height);
  const SDL_Rect onScreen = PictureRectFor(width, height, integerScale_);
  // Clearing to black also paints the bars around the picture.
  SDL_RenderClear(sdl_.renderer);
  if (last_.width != 0) {
    // The whole texture is stretched to the 4:3 rectangle, so pixels need not be square: 320 x 200
    // shown at 960 x 720 makes each one 3 wide and 3.6 high.
    SDL_RenderCopy(sdl_.renderer, last_.width == pc::GraphicsWidth ? sdl_.graphics : sdl_.text,
                   nullptr, &onScreen);
  }
}

void SdlDisplay::DrawInWindowBuffer() {
  // The buffer is made anew when the window's size has changed.
  SDL_Surface* surface = SDL_GetWindowSurface(sdl_.window);
  if (surface == nullptr) return;
  const SDL_Rect onScreen = PictureRectFor(surface->w, surface->h, integerScale_);
  // Redraw sets buffer_.surface to null, which makes this true even when SDL returns the same
  // surface at the same size.
  if (surface != buffer_.surface || surface->w != buffer_.width || surface->h != buffer_.height) {
    // A new buffer, or one whose contents are lost: all of it is drawn.
    buffer_.surface = surface;
    buffer_.width = surface->w;
    buffer_.height = surface->h;
    // The scaler writes only what differs from its last drawing; on a fresh buffer that would
    // leave holes.
    buffer_.scaler.Forget();
    buffer_.whole = true;
    buffer_.changed.clear();
    if (onScreen.w != surface->w || onScreen.h != surface->h) {
      // Black bars around the picture.
      const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
      const int right = onScreen.x + onScreen.w;
      const int bottom = onScreen.y + onScreen.h;
      // Top, bottom, left, right. A 1000 x 600 window has its picture at x = 100, 800 wide: the
      // first two bars have no height and the others are 100 wide. Later draws stay inside the
      // picture, so the bars are painted only here.
      const SDL_Rect bars[] = {{0, 0, surface->w, onScreen.y},
                               {0, bottom, surface->w, surface->h - bottom},
                               {0, onScreen.y, onScreen.x, onScreen.h},
                               {right, onScreen.y, surface->w - right, onScreen.h}};
      SDL_FillRects(surface, bars, 4, black);
    }
  }
  if (last_.width == 0 || onScreen.w <= 0 || onScreen.h <= 0) return;
  const Uint32 format = surface->format->format;
  // In these two formats red, green and blue sit where the palette has them, so the scaler can
  // write straight into the surface.
  const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  // Taken after locking, since the pixel pointer of a surface that needs locking is valid only
  // while it is locked.
  uint8_t* topLeft = static_cast<uint8_t*>(surface->pixels) + size_t(onScreen.y) * size_t(surface->pitch) +
                     size_t(onScreen.x) * surface->format->BytesPerPixel;
  const int stagingPitch = int(onScreen.w * sizeof(uint32_t));
  // The staging copy keeps its contents between draws, as the scaler rewrites only the changed
  // pixels in it.
  if (!direct) buffer_.staging.resize(size_t(onScreen.w) * size_t(onScreen.h));
  const PixelBuffer target = direct ? PixelBuffer{reinterpret_cast<uint32_t*>(topLeft), onScreen.w,
                                                  onScreen.h, surface->pitch}
                                    : PixelBuffer{buffer_.staging.data(), onScreen.w, onScreen.h,
                                                  stagingPitch};
  const std::vector<SDL_Rect>& written =
      buffer_.scaler.Draw(last_.indices.data(), last_.palette, last_.width, last_.height, target);
  for (const SDL_Rect& rect : written) {
    if (!direct) {
      // Rectangles are relative to the picture, whose corner is the start of the staging buffer
      // and topLeft in the surface.
      const size_t offset = size_t(rect.y) * size_t(stagingPitch) + size_t(rect.x) * sizeof(uint32_t);
      SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_RGB888,
                        reinterpret_cast<const uint8_t*>(buffer_.staging.data()) + offset, stagingPitch,
                        format,
                        topLeft + size_t(rect.y) * size_t(surface->pitch) +
                            size_t(rect.x) * surface->format->BytesPerPixel,
                        surface->pitch);
    }
    // The display wants window coordinates, so the picture's offset is added; with whole set, no
    // list is needed.
    if (!buffer_.whole) buffer_.changed.push_back({rect.x + onScreen.x, rect.y + onScreen.y, rect.w, rect.h});
  }
  // Pictures drawn one after another without a present in between.
  if (buffer_.changed.size() > MostChangedRectangles) {
    buffer_.whole = true;
    buffer_.changed.clear();
  }
  // Unlocked here, before Show passes the surface to the display.
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

}  // namespace app
