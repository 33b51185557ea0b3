// The fade from black at the start and the fade to white on a key.
#pragma once

#include <stdint.h>

#include "program/video/vga.h"

enum : uint8_t { FadeIn = 0, Hold = 1, FadeOut = 2, Leave = 3 };

extern Palette BasePalette;
extern Palette WorkPalette;
extern uint8_t FadeState;
extern uint8_t FadeStep;

void ClearPalette(uint8_t* palette);
void FadeInStep();
void FadeOutStep();
void StartFadeOut();
