// A page of three 40-character lines drawn into the band below the picture.
#pragma once

#include <stdint.h>

extern const uint16_t LineBases[3];

void DrawTextPage(uint16_t page);
