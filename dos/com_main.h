// What dos/start.S calls once the segment is set up: every .COM built from
// dos/ defines it once. It should not return; if it does, the start-up ends
// the program through DOS service 4Ch.
#pragma once

extern "C" void ComMain();
