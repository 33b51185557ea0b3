// The fade from black over 121 frames and the fade to white over two.
#include "program/show/fades.h"

Palette BasePalette;
Palette WorkPalette;
uint8_t FadeState = FadeIn;
uint8_t FadeStep = 0;

namespace {

constexpr uint8_t FadeInUploads = 121;
constexpr uint8_t FadeOutUploads = 2;
constexpr uint8_t FadeInDivisor = 120;
constexpr uint8_t White = 63;

}  // namespace

void ClearPalette(uint8_t* palette) {
  for (uint16_t i = 0; i < 768; ++i) {
    palette[i] = 0;
  }
}

void FadeInStep() {
  if (FadeState != FadeIn) {
    return;
  }
  if (FadeStep >= FadeInUploads) {
    FadeState = Hold;
    return;
  }
  uint16_t n = static_cast<uint16_t>(FadeStep + 1);
  for (uint16_t i = 0; i < 768; ++i) {
    WorkPalette[i] = static_cast<uint8_t>(BasePalette[i] * n / FadeInDivisor);
  }
  FadeStep = static_cast<uint8_t>(n);
  UploadPalette(WorkPalette);
}

void FadeOutStep() {
  if (FadeState != FadeOut) {
    return;
  }
  if (FadeStep >= FadeOutUploads) {
    FadeState = Leave;
    return;
  }
  uint16_t n = static_cast<uint16_t>(FadeStep + 1);
  for (uint16_t i = 0; i < 768; ++i) {
    uint8_t b = BasePalette[i];
    // (63 - b) n is at most 126: a byte, halved by a shift.
    uint8_t rise = static_cast<uint8_t>((White - b) * n);
    WorkPalette[i] = static_cast<uint8_t>(b + rise / FadeOutUploads);
  }
  FadeStep = static_cast<uint8_t>(n);
  UploadPalette(WorkPalette);
}

void StartFadeOut() {
  FadeState = FadeOut;
  FadeStep = 0;
}
