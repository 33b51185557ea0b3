// The workshop's functions as the page's JavaScript calls them: a workshop
// object whose pointer the page holds, arguments as one text of lines, and
// the lines and the bytes made read back through pointers.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "web/workshop/show_gif.h"
#include "web/workshop/workshop.h"

namespace {

std::vector<std::string> LinesOf(const char* text) {
  std::vector<std::string> lines;
  for (const char* at = text; *at != '\0';) {
    const char* end = at;
    while (*end != '\0' && *end != '\n') ++end;
    if (end != at) {
      lines.emplace_back(at, end);
    }
    at = *end == '\0' ? end : end + 1;
  }
  return lines;
}

struct Held {
  workshop::Workshop workshop;
  std::string text;
  std::unique_ptr<workshop::ShowGif> gif;
};

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void* workshop_new() {
  return new Held();
}

EMSCRIPTEN_KEEPALIVE int workshop_load(void* held, const char* arguments) {
  return static_cast<int>(static_cast<Held*>(held)->workshop.Load(LinesOf(arguments)));
}

EMSCRIPTEN_KEEPALIVE int workshop_make(void* held, const char* kind, const char* output) {
  return static_cast<int>(static_cast<Held*>(held)->workshop.Make(kind, output));
}

EMSCRIPTEN_KEEPALIVE int workshop_preview_logo(void* held) {
  return static_cast<int>(static_cast<Held*>(held)->workshop.PreviewLogo());
}

// The last call's lines, one text.
EMSCRIPTEN_KEEPALIVE const char* workshop_lines(void* held) {
  Held& h = *static_cast<Held*>(held);
  h.text.clear();
  for (const std::string& line : h.workshop.Lines()) {
    h.text += line + "\n";
  }
  return h.text.c_str();
}

EMSCRIPTEN_KEEPALIVE const unsigned char* workshop_made(void* held) {
  return static_cast<Held*>(held)->workshop.Made().data();
}

EMSCRIPTEN_KEEPALIVE int workshop_made_size(void* held) {
  return static_cast<int>(static_cast<Held*>(held)->workshop.Made().size());
}

// make("gif"): a new GIF, the show's frames in order, then its bytes.
EMSCRIPTEN_KEEPALIVE void workshop_gif_start(void* held) {
  static_cast<Held*>(held)->gif = std::make_unique<workshop::ShowGif>();
}

EMSCRIPTEN_KEEPALIVE void workshop_gif_frame(void* held, const unsigned char* dots, int width, int height,
                                             const unsigned char* dac) {
  static_cast<Held*>(held)->gif->Add(dots, width, height, dac);
}

EMSCRIPTEN_KEEPALIVE const unsigned char* workshop_gif_finish(void* held) {
  workshop::ShowGif& gif = *static_cast<Held*>(held)->gif;
  gif.Finish();
  return gif.bytes().data();
}

EMSCRIPTEN_KEEPALIVE int workshop_gif_size(void* held) {
  return static_cast<int>(static_cast<Held*>(held)->gif->bytes().size());
}

EMSCRIPTEN_KEEPALIVE void workshop_gif_end(void* held) {
  static_cast<Held*>(held)->gif.reset();
}

}
