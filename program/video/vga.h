// The unchained video layer: a 320 x 200 window over four planes of 640-pixel
// rows, on the VGA's own registers.
#pragma once

#include <stdint.h>

// 256 entries of red, green, blue; each component 0..63.
typedef uint8_t Palette[768];

// The paragraph of the graphics memory window (A000h once set up).
extern uint16_t VideoSegment;

void EnterUnchainedMode();
void SetLinePitch();
void SetWritePlane(uint8_t plane);
void SetReadPlane(uint8_t plane);
void PutPlanePixel(uint8_t plane, uint16_t offset, uint8_t colour);
uint8_t GetPlanePixel(uint8_t plane, uint16_t offset);
void WaitRetraceEnd();
void WaitRetraceStart();
void SetStartAddress(uint16_t address);
void SetPixelPanning(uint8_t panning);
void UploadPalette(const uint8_t* palette);
