// A fixed field of 2,400 stars from an add-and-rotate generator.
#pragma once

#include <stdint.h>

inline constexpr uint16_t StarCount = 2400;
inline constexpr uint16_t StarOffsetLimit = 43200;
extern const uint8_t StarColours[3];
extern uint16_t RandomSeed;
extern uint16_t StarTable[StarCount];

uint16_t NextRandom();
void BuildStarTable();
void DrawStars();
