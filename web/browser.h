// What the page's C++ asks of the browser: the functions of page_library.js,
// each a thin call into the front end (front_end.js).
#pragma once

#include <chrono>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace web {

using Clock = std::chrono::steady_clock;

// The steady clock as the browser keeps it (performance.now(), which is
// what Clock::now() reads here too), without the C++ library's error path,
// which would bring formatted output into the page.
Clock::time_point Now();

// The part of the page's address after '#', without the '#'.
std::string PageFragment();
// The board file that bbsad-brand put into the page (empty in the image);
// nothing when the page's board slot is not base64.
std::optional<std::vector<uint8_t>> PageBoard();
// The board that plays: `title` as the page's title and the canvas's name,
// `text` (lines, a blank line between parts) in the page for readers.
void DescribeBoard(std::string_view title, std::string_view text);
// Waits (Asyncify) until the page is shown and its canvas in view, and
// where the user asked for reduced motion, until a click or a key.
void AwaitStart();
// Gives the browser control on a timer, without animation frames, until
// `until` or a press of the user (a key, a click, replay) wakes it.
void Rest(Clock::time_point until);
// Takes the controls' request to play the show again; false when none.
bool TakeReplay();
// The end screen is up (true) or the show runs (false): the controls stay
// shown after the end.
void ShowEnded(bool ended);
// Gives the browser control until its next animation frame (a refresh of
// the display); the program's stack waits meanwhile (Asyncify). Returns the
// time the display began that refresh, on Now()'s clock.
Clock::time_point AwaitRefresh();
// Gives the browser control for a moment (timers, input), then goes on.
void Breathe();
// Shows width x height RGBA pixels on the canvas: displayed frame `frame`.
void PresentPicture(const uint32_t* rgba, int width, int height, uint64_t frame);
// From now on every present is noted with its time (bench/).
void LogPresents();
// Takes one waiting key press, click or tap of the user; false when none.
bool TakeUserKey();
// The test mode's result: `trace` (if any) into <pre id="trace">, and the
// title `done`.
void ShowRunDone(std::string_view trace);

// A displayed frame to the page that holds this one: its picture's DAC
// entries (width x height) and the DAC's 768 six-bit components; and the
// end of them.
void HandOutFrame(const uint8_t* dacEntries, int width, int height, const uint8_t* dac);
void HandOutFramesDone();
// A one-line message on the page (a bad address).
void ShowMessage(std::string_view message);

}  // namespace web
