// What the page's C++ asks of the browser: the functions of page_library.js,
// each a thin call into the front end (front_end.js).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace web {

using Clock = std::chrono::steady_clock;

// The steady clock as the browser keeps it (performance.now(), which is
// what Clock::now() reads here too), without the C++ library's error path,
// which would bring formatted output into the page.
Clock::time_point Now();

// The part of the page's address after '#', without the '#'.
std::string PageFragment();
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
// A one-line message on the page (a bad address).
void ShowMessage(std::string_view message);

}  // namespace web
