/*
 * Turns the C++ types of the page into the numbers and pointers that the functions of
 * page_library.js take, and their answers back again. Text and bytes cross as a pointer with a
 * length; those coming in take two calls, one for the size and one that copies into a buffer of
 * that size. Times arrive as milliseconds and become Clock points on one scale, so that Now() and
 * AwaitRefresh() can be compared. No state is kept here.
 */
#include "web/browser.h"

#include <emscripten.h>

#include <algorithm>

extern "C" {
// page_library.js
int bbsad_page_fragment_size();
void bbsad_copy_page_fragment(char* buffer, int size);
int bbsad_page_board_size();
void bbsad_copy_page_board(uint8_t* buffer, int size);
void bbsad_describe_board(const char* title, int titleSize, const char* text, int textSize);
void bbsad_await_start();
void bbsad_rest(double milliseconds);
int bbsad_take_replay();
void bbsad_show_ended(int ended);
double bbsad_await_refresh();
void bbsad_present(const uint32_t* rgba, int width, int height, double frame);
void bbsad_log_presents();
int bbsad_take_user_key();
void bbsad_show_run_done(const char* trace, int size);
void bbsad_hand_out_frame(const uint8_t* dacEntries, int width, int height, const uint8_t* dac);
void bbsad_hand_out_frames_done();
void bbsad_show_message(const char* message, int size);
}

namespace web {

std::string PageFragment() {
  std::string fragment(static_cast<size_t>(bbsad_page_fragment_size()), '\0');
  // The copy writes a terminating NUL: one byte more than the text.
  fragment.push_back('\0');
  // The size passed counts the terminator's byte: for 8 characters of text the buffer and the size
  // are 9, and the pop below brings the string back to 8.
  bbsad_copy_page_fragment(fragment.data(), static_cast<int>(fragment.size()));
  fragment.pop_back();
  return fragment;
}

std::optional<std::vector<uint8_t>> PageBoard() {
  const int size = bbsad_page_board_size();
  // A negative size means no readable board, while 0 goes on to give an empty vector;
  // CheckPageBoard answers the two with different lines.
  if (size < 0) return std::nullopt;
  std::vector<uint8_t> board(static_cast<size_t>(size));
  bbsad_copy_page_board(board.data(), size);
  return board;
}

void DescribeBoard(std::string_view title, std::string_view text) {
  // The lengths go along because a string_view need not end in a NUL.
  bbsad_describe_board(title.data(), static_cast<int>(title.size()), text.data(),
                       static_cast<int>(text.size()));
}

void AwaitStart() { bbsad_await_start(); }

void Rest(Clock::time_point until) {
  const std::chrono::duration<double, std::milli> left = until - Now();
  // A time already past, say 3 ms ago, gives -3 and is raised to 0.
  bbsad_rest(std::max(0.0, left.count()));
}

bool TakeReplay() { return bbsad_take_replay() != 0; }

void ShowEnded(bool ended) { bbsad_show_ended(ended ? 1 : 0); }

namespace {

// Milliseconds since the page's start, as performance.now() counts them.
Clock::time_point FromPageMilliseconds(double milliseconds) {
  const std::chrono::duration<double, std::milli> sinceStart(milliseconds);
  // Fractions of a millisecond survive down to Clock's tick; the cast cuts off the rest.
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(sinceStart));
}

}  // namespace

Clock::time_point Now() { return FromPageMilliseconds(emscripten_get_now()); }

Clock::time_point AwaitRefresh() { return FromPageMilliseconds(bbsad_await_refresh()); }

void Breathe() { emscripten_sleep(0); }

void PresentPicture(const uint32_t* rgba, int width, int height, uint64_t frame) {
  // A double holds whole frame numbers exactly up to 2^53.
  bbsad_present(rgba, width, height, static_cast<double>(frame));
}

void LogPresents() { bbsad_log_presents(); }

bool TakeUserKey() { return bbsad_take_user_key() != 0; }

void HandOutFrame(const uint8_t* dacEntries, int width, int height, const uint8_t* dac) {
  bbsad_hand_out_frame(dacEntries, width, height, dac);
}

void HandOutFramesDone() { bbsad_hand_out_frames_done(); }

void ShowRunDone(std::string_view trace) {
  bbsad_show_run_done(trace.data(), static_cast<int>(trace.size()));
}

void ShowMessage(std::string_view message) {
  bbsad_show_message(message.data(), static_cast<int>(message.size()));
}

}  // namespace web
