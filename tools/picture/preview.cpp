/*
 * Chains the block decoder, the pixel renderer and the PNG encoder; a block that does not decode
 * returns its Problem before anything is drawn.
 */
#include "tools/picture/preview.h"

#include "tools/picture/decoder.h"
#include "tools/picture/png_export.h"
#include "tools/picture/preview_pixels.h"
#include "tools/picture/rules.h"

namespace tools {

Result<Bytes> PreviewOfBlock(const Bytes& block, bool outlineBand) {
  Result<IndexedPicture> picture = DecodePictureBlock(block);
  if (!picture.ok()) {
    return picture.problem();
  }
  return EncodeRgbPng(PictureWidth, PictureHeight, PreviewPixels(picture.value(), outlineBand));
}

}  // namespace tools
