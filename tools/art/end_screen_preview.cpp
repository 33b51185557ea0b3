/*
 * Renders an end screen to PNG bytes by running the program's own display code on a software PC.
 * The screen goes in through the program's tables, since the entry function handed to the machine
 * takes no arguments. A scoped object fills those tables for the run and puts the old contents
 * back afterwards. The finished frame is then composed from the machine, turned into RGB and
 * encoded.
 */
#include "tools/art/end_screen_preview.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "content/content.h"
#include "front/display_colours.h"
#include "front/screen_picture.h"
#include "host/png_encoder.h"
#include "pc/frame.h"
#include "pc/machine.h"
#include "program/show/leave.h"
#include "program/video/pc.h"
#include "program/video/vga_registers.h"
#include "tools/art/end_screen.h"

namespace tools {
namespace {

// The program's way into its end screen once the switch-off is done: text
// mode 03h, then its end screen (blinking off for iCE colours, the line
// feeds, the cells).
void EnterEndScreen() {
  pc::SetVideoMode(vga::Mode03h);
  ShowEndScreen();
}

// The program's end-screen tables hold the screen to preview for as long
// as this lives, and what they held before afterwards.
class EndScreenInTables {
 public:
  // Needs at least EndScreenBytes bytes in `cells`, because that many are copied whatever its
  // size.
  EndScreenInTables(const Bytes& cells, bool iceColours, const Bytes& palette, const Bytes& font) {
    std::copy(std::begin(EndScreen), std::end(EndScreen), saved_);
    savedIceColours_ = EndScreenIceColours;
    savedLoads_ = EndScreenLoads;
    // The palette and font live directly behind the picture block. All 48 + 4,096 bytes there are
    // saved, whichever of the two is supplied.
    uint8_t* looks = PictureBlock + PictureBlockSize;
    std::copy(looks, looks + sizeof savedLooks_, savedLooks_);
    std::copy(cells.begin(), cells.begin() + EndScreenBytes, EndScreen);
    EndScreenIceColours = iceColours ? 1 : 0;
    // The font follows whatever palette was written: at offset 48 with a palette, at offset 0 when
    // the palette is empty. The flags set below tell which of them are present.
    looks = std::copy(palette.begin(), palette.end(), looks);
    std::copy(font.begin(), font.end(), looks);
    EndScreenLoads = static_cast<uint8_t>((palette.empty() ? 0 : EndScreenOwnPalette) |
                                          (font.empty() ? 0 : EndScreenOwnFont));
  }
  ~EndScreenInTables() {
    std::copy(std::begin(saved_), std::end(saved_), EndScreen);
    EndScreenIceColours = savedIceColours_;
    EndScreenLoads = savedLoads_;
    std::copy(std::begin(savedLooks_), std::end(savedLooks_), PictureBlock + PictureBlockSize);
  }
  // A copy would write the saved tables back a second time.
  EndScreenInTables(const EndScreenInTables&) = delete;
  EndScreenInTables& operator=(const EndScreenInTables&) = delete;

 private:
  uint8_t saved_[sizeof EndScreen];
  uint8_t savedIceColours_;
  uint8_t savedLoads_;
  uint8_t savedLooks_[EndScreenPaletteBytes + EndScreenFontBytes];
};

Result<Bytes> EncodePng(int width, int height, const std::vector<uint8_t>& rgb) {
  Bytes png;
  if (std::optional<std::string> failure = host::EncodePng(
          {width, height, rgb.data()}, {host::PngPacking::Smallest, true}, png)) {
    return Problem{"", "cannot make the preview: " + *failure};
  }
  return png;
}

}  // namespace

Result<Bytes> PreviewEndScreen(const Bytes& cells, bool iceColours, const Bytes& palette, const Bytes& font) {
  // Keeps the constructor's copy of EndScreenBytes bytes within the table.
  static_assert(sizeof EndScreen == EndScreenBytes);
  pc::Machine machine;
  auto frame = std::make_unique<pc::Frame>();
  {
    EndScreenInTables screen(cells, iceColours, palette, font);
    machine.Run(&EnterEndScreen);
  }
  // The tables are already restored here; the run has left the screen in the machine.
  machine.ComposeNow(*frame);
  front::ScreenPicture picture;
  const front::PictureView view = picture.Compose(*frame, 0);
  std::vector<uint8_t> rgb;
  front::PictureToRgb(view, frame->dac, rgb);
  return EncodePng(view.width, view.height, rgb);
}

}  // namespace tools
