/*
 * Chains import, rule check and encoding, and returns the first problem, so the encoder is given
 * only a picture that passed the rules.
 */
#include "tools/picture_block.h"

#include "tools/picture_encoder.h"
#include "tools/picture_rules.h"
#include "tools/png_import.h"

namespace tools {

Result<Bytes> BuildPictureBlock(const Bytes& png) {
  Result<IndexedPicture> picture = ImportIndexedPng(png);
  if (!picture.ok()) {
    return picture.problem();
  }
  if (std::optional<Problem> problem = CheckPictureRules(picture.value())) {
    return *problem;
  }
  return EncodePictureBlock(picture.value());
}

}  // namespace tools
