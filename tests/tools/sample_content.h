// Small, valid content of every kind, made by code: the starting point that
// each rejection test breaks in one place, and the sources of the sub-build.
#pragma once

#include <string>

#include "tools/picture/indexed_picture.h"
#include "tools/common/problem.h"

namespace test {

// The fixed entries at their colours, the rest a blue ramp; a few shapes in
// rows 20..150 and in the corners beside the text band, nothing in the band.
tools::IndexedPicture SamplePicture();

// 21 lines; SamplePagesBytes() is what they compile to, written out by hand.
std::string SamplePagesText();
tools::Bytes SamplePagesBytes();

// Rows 0..21 hold characters and colours (no blink), rows 22..24 are blank.
tools::Bytes SampleEndScreen();

// Spaces with attribute 0Fh everywhere.
tools::Bytes BlankEndScreen();

// Cell (row, column) of a 4,000-byte screen.
void PutCell(tools::Bytes& screen, int row, int column, uint8_t character, uint8_t attribute);

}  // namespace test
