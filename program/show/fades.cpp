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

// WorkPalette[i .. i + 3] = b + (63 - b) n / 2 of BasePalette's, one
// component in each byte of a word.
// (Inline even where the code is compiled for size: a call would cost more.)
[[gnu::always_inline]] inline void FadeFourToWhite(uint16_t i, uint16_t n) {
  uint32_t b;
  __builtin_memcpy(&b, &BasePalette[i], 4);
  uint32_t rise = (White * 0x01010101u - b) * n;
  uint32_t faded = b + ((rise / FadeOutUploads) & 0x7F7F7F7Fu);
  __builtin_memcpy(&WorkPalette[i], &faded, 4);
}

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
  // b + (63 - b) n / 2 for four components at once, one in each byte of a
  // word (this step shares a refresh with a page turn when the key comes at
  // the end of a sweep). (63 - b) n is at most 126, so no byte carries into
  // the next; the mask drops what the halving shifts in from the byte above.
  // Twelve components a pass: the loop's own count and test cost as much
  // as a word's arithmetic (and three words keep BBSAD.COM's content room).
  for (uint16_t i = 0; i < 768; i = static_cast<uint16_t>(i + 12)) {
    FadeFourToWhite(i, n);
    FadeFourToWhite(static_cast<uint16_t>(i + 4), n);
    FadeFourToWhite(static_cast<uint16_t>(i + 8), n);
  }
  FadeStep = static_cast<uint8_t>(n);
  UploadPalette(WorkPalette);
}

void StartFadeOut() {
  FadeState = FadeOut;
  FadeStep = 0;
}
