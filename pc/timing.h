// The adapter's timing in its own units: one dot of the 25.175 MHz clock.
// Every mode the program uses runs at 800 dots x 449 lines, about 70.086 Hz.
// Time 0 is the start of active display of the first refresh.
#pragma once

#include <cstdint>

namespace pc {

using Dots = uint64_t;

inline constexpr double DotClockHz = 25'175'000.0;
inline constexpr Dots DotsPerLine = 800;
inline constexpr Dots LinesPerFrame = 449;
inline constexpr Dots DotsPerFrame = DotsPerLine * LinesPerFrame;  // 359,200
inline constexpr double RefreshHz = DotClockHz / double(DotsPerFrame);

// The vertical sync pulse: Input Status #1 bit 3 is up for lines 412 and 413.
inline constexpr Dots RetraceStartLine = 412;
inline constexpr Dots RetraceEndLine = 414;
inline constexpr Dots RetraceStartInFrame = RetraceStartLine * DotsPerLine;
inline constexpr Dots RetraceEndInFrame = RetraceEndLine * DotsPerLine;

// What the program's work costs, as on a period PC with an ISA VGA card:
// every access to video memory or the font, and every byte through a port.
// One 2,560-byte band step of the switch-off (25,600 dots) outlasts the
// 1,600-dot retrace pulse; a page turn (7,680 writes, 7,680 port bytes)
// with a fade step still fits in one refresh.
inline constexpr Dots MemoryAccessCost = 10;
inline constexpr Dots PortAccessCost = 6;
// A BIOS mode set, beyond the memory it clears.
inline constexpr Dots ModeSetCost = 20'000;

}  // namespace pc
