/*
 * Decodes a GIF by letting giflib read the whole file into memory and then painting its pictures
 * in order onto one RGB canvas. That canvas carries over from picture to picture, so each result
 * depends on those before it. `ok` is set only after the last picture; a failure returns early
 * with `error` filled in.
 */
#include "tests/support/gif_decode.h"

#include <gif_lib.h>

#include <cstring>

namespace app_test {

// A picture without a graphics control block keeps the default delay of 0 and adds nothing.
int DecodedGif::TotalDelay() const {
  int total = 0;
  for (const GifPicture& picture : pictures) total += picture.delay;
  return total;
}

DecodedGif DecodeGif(const std::filesystem::path& path, bool keepCanvases) {
  DecodedGif decoded;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) {
    decoded.error = GifErrorString(error);
    return decoded;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    // The error must be read before the close, which frees `gif`.
    decoded.error = GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    return decoded;
  }
  decoded.width = gif->SWidth;
  decoded.height = gif->SHeight;
  // Dots that no picture paints stay black; the file's own background colour is not used.
  std::vector<uint8_t> canvas(size_t(gif->SWidth) * size_t(gif->SHeight) * 3, 0);
  for (int index = 0; index < gif->ImageCount; ++index) {
    const SavedImage& image = gif->SavedImages[index];
    for (int block = 0; block < image.ExtensionBlockCount; ++block) {
      const ExtensionBlock& extension = image.ExtensionBlocks[block];
      if (extension.Function == APPLICATION_EXT_FUNC_CODE && extension.ByteCount == 11 &&
          std::memcmp(extension.Bytes, "NETSCAPE2.0", 11) == 0) {
        decoded.loops = true;
      }
    }
    GifPicture picture;
    GraphicsControlBlock control{};
    // Set beforehand for pictures with no control block. The value is -1, which no index byte can
    // equal, so their dots are all painted.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    if (DGifSavedExtensionToGCB(gif, index, &control) == GIF_OK) picture.delay = control.DelayTime;
    picture.transparent = control.TransparentColor != NO_TRANSPARENT_COLOR;
    const GifImageDesc& description = image.ImageDesc;
    picture.localColours = description.ColorMap != nullptr;
    picture.left = description.Left;
    picture.top = description.Top;
    picture.width = description.Width;
    picture.height = description.Height;
    // A picture's own colour table takes the place of the shared one.
    const ColorMapObject* colours = description.ColorMap != nullptr ? description.ColorMap : gif->SColorMap;
    for (int y = 0; y < description.Height; ++y) {
      for (int x = 0; x < description.Width; ++x) {
        const GifByteType index8 = image.RasterBits[y * description.Width + x];
        // Tested before the table's bound, so a transparent index may lie past the end of the
        // table.
        if (index8 == control.TransparentColor) continue;  // the canvas shows through
        if (index8 >= colours->ColorCount) {
          decoded.error = "picture " + std::to_string(index) + " has an index past its colour table";
          DGifCloseFile(gif, &error);
          return decoded;
        }
        const GifColorType colour = colours->Colors[index8];
        // Three bytes a dot: on a screen 320 wide, Left 10, Top 2, x 0 and y 1 give (3 * 320 + 10)
        // * 3 = 2910.
        uint8_t* out = &canvas[(size_t(description.Top + y) * size_t(gif->SWidth) +
                                size_t(description.Left + x)) * 3];
        out[0] = colour.Red;
        out[1] = colour.Green;
        out[2] = colour.Blue;
      }
    }
    std::memcpy(picture.topLeft, canvas.data(), 3);
    // A copy, since the next picture paints over `canvas`. Without keepCanvases it stays empty,
    // and At() has nothing to point into.
    if (keepCanvases) picture.canvas = canvas;
    decoded.pictures.push_back(std::move(picture));
  }
  DGifCloseFile(gif, &error);
  decoded.finalCanvas = std::move(canvas);
  decoded.ok = true;
  return decoded;
}

}  // namespace app_test
