// The entry: builds the scene behind a black palette, then sweeps the window
// right and left, one pixel a frame, turning a page at each end.
#include "program/show/show.h"

#include "content/bounce_table.h"
#include "content/content.h"
#include "program/scene/glyphs.h"
#include "program/scene/picture.h"
#include "program/scene/stars.h"
#include "program/scene/text_pages.h"
#include "program/show/fades.h"
#include "program/show/leave.h"
#include "program/video/pc.h"
#include "program/video/vga.h"

uint16_t SweepPosition = 1;
uint16_t PageCounter = 0;

namespace {

constexpr uint16_t PageCount = 7;
constexpr uint16_t LastPosition = 320;
constexpr uint16_t PlaneRowBytes = 160;

void CopyPicturePalette() {
  for (uint16_t i = 0; i < 768; ++i) {
#if defined(BBSAD_FAR_PICTURE)
    BasePalette[i] = pc::ReadByte(PictureSegment, static_cast<uint16_t>(PicturePaletteOffset + i));
#else
    BasePalette[i] = PictureBlock[PicturePaletteOffset + i];
#endif
  }
}

// The end of every frame: a key starts the fade to white; Leave ends the show.
void EndFrame() {
  if (FadeState < FadeOut && pc::KeyWaiting()) {
    StartFadeOut();
  }
  if (FadeState == Leave) {
    LeaveShow();
  }
}

void RunForwardSweep() {
  do {
    PlaceWindow(SweepPosition);
    ++SweepPosition;
    FadeInStep();
    FadeOutStep();
    EndFrame();
  } while (SweepPosition < LastPosition);
}

void RunBackwardSweep() {
  do {
    PlaceWindow(SweepPosition);
    --SweepPosition;
    FadeOutStep();
    EndFrame();
  } while (SweepPosition > 1);
}

}  // namespace

void PlaceWindow(uint16_t position) {
  uint16_t top = BounceTable[position - 1];
  SetStartAddress(static_cast<uint16_t>(top * PlaneRowBytes + position / 4));
  SetPixelPanning(static_cast<uint8_t>(position % 4));
}

void TurnPage() {
  DrawTextPage(PageCounter);
  ++PageCounter;
  if (PageCounter == PageCount) {
    PageCounter = 0;
  }
}

void RunShow() {
  EnterUnchainedMode();
  ExpandFont();
  ColourGlyphRows();
  SetLinePitch();
  BuildStarTable();
  ClearPalette(BasePalette);
  UploadPalette(BasePalette);  // every colour black while the scene is built
  DecodePicture();
  DrawStars();
  CopyPicturePalette();  // not uploaded: the first fade-in step does that
  SweepPosition = 1;
  TurnPage();
  for (;;) {
    RunForwardSweep();
    TurnPage();
    RunBackwardSweep();
    TurnPage();
  }
}
