#include "web/browser.h"

#include <emscripten.h>

extern "C" {
// page_library.js
int bbsad_page_fragment_size();
void bbsad_copy_page_fragment(char* buffer, int size);
double bbsad_await_refresh();
void bbsad_present(const uint32_t* rgba, int width, int height, double frame);
void bbsad_log_presents();
int bbsad_take_user_key();
void bbsad_show_run_done(const char* trace, int size);
void bbsad_show_message(const char* message, int size);
}

namespace web {

std::string PageFragment() {
  std::string fragment(static_cast<size_t>(bbsad_page_fragment_size()), '\0');
  // The copy writes a terminating NUL: one byte more than the text.
  fragment.push_back('\0');
  bbsad_copy_page_fragment(fragment.data(), static_cast<int>(fragment.size()));
  fragment.pop_back();
  return fragment;
}

namespace {

// Milliseconds since the page's start, as performance.now() counts them.
Clock::time_point FromPageMilliseconds(double milliseconds) {
  const std::chrono::duration<double, std::milli> sinceStart(milliseconds);
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(sinceStart));
}

}  // namespace

Clock::time_point Now() { return FromPageMilliseconds(emscripten_get_now()); }

Clock::time_point AwaitRefresh() { return FromPageMilliseconds(bbsad_await_refresh()); }

void Breathe() { emscripten_sleep(0); }

void PresentPicture(const uint32_t* rgba, int width, int height, uint64_t frame) {
  bbsad_present(rgba, width, height, static_cast<double>(frame));
}

void LogPresents() { bbsad_log_presents(); }

bool TakeUserKey() { return bbsad_take_user_key() != 0; }

void ShowRunDone(std::string_view trace) {
  bbsad_show_run_done(trace.data(), static_cast<int>(trace.size()));
}

void ShowMessage(std::string_view message) {
  bbsad_show_message(message.data(), static_cast<int>(message.size()));
}

}  // namespace web
