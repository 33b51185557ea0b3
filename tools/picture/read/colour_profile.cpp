/*
 * Converts decoded pixels to sRGB with Little CMS. Both entry points open the embedded profile,
 * require it to be of the colour space they handle and build a transform from it; a null at either
 * stage means that the profile goes unused. RGB pixels then stay as they are, while CMYK ones get
 * a plain ink calculation, so the caller is not told of a failure.
 */
#include "tools/picture/read/colour_profile.h"

#include <lcms2.h>

#include <memory>

namespace tools {
namespace {

struct ProfileCloser {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
struct TransformCloser {
  void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;
using Transform = std::unique_ptr<void, TransformCloser>;

// Little CMS reports a damaged profile through its error handler; the
// reader only needs to know that no transform came of it.
void Quiet(cmsContext, cmsUInt32Number, const char*) {}

Profile OpenProfile(const std::vector<uint8_t>& bytes, cmsColorSpaceSignature space) {
  if (bytes.empty()) {
    return nullptr;
  }
  cmsSetLogErrorHandler(Quiet);
  Profile profile(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
  // A profile of another space would not fit the pixel format that ToSrgb is given.
  if (profile == nullptr || cmsGetColorSpace(profile.get()) != space) {
    return nullptr;
  }
  return profile;
}

Transform ToSrgb(const Profile& from, cmsUInt32Number inputFormat, cmsUInt32Number flags) {
  Profile srgb(cmsCreate_sRGBProfile());
  if (srgb == nullptr) {
    return nullptr;
  }
  // The sRGB profile is closed on return; Little CMS lets a transform outlive the profiles it was
  // made from.
  return Transform(cmsCreateTransform(from.get(), inputFormat, srgb.get(), TYPE_RGBA_8, INTENT_PERCEPTUAL, flags));
}

}  // namespace

void ConvertRgbToSrgb(RgbaPicture& picture, const std::vector<uint8_t>& bytes) {
  Profile profile = OpenProfile(bytes, cmsSigRgbData);
  if (profile == nullptr) {
    return;
  }
  Transform transform = ToSrgb(profile, TYPE_RGBA_8, cmsFLAGS_COPY_ALPHA);
  if (transform == nullptr) {
    return;
  }
  for (int y = 0; y < picture.height; ++y) {
    // Converts each row in place, which works because input and output both take four bytes a
    // pixel.
    cmsDoTransform(transform.get(), picture.at(0, y), picture.at(0, y), static_cast<cmsUInt32Number>(picture.width));
  }
}

void ConvertCmykToSrgb(const std::vector<uint8_t>& cmyk, bool inverted, const std::vector<uint8_t>& bytes,
                       RgbaPicture& picture) {
  size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
  Profile profile = OpenProfile(bytes, cmsSigCmykData);
  Transform transform =
      profile != nullptr ? ToSrgb(profile, inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, 0) : nullptr;
  if (transform != nullptr) {
    cmsDoTransform(transform.get(), cmyk.data(), picture.pixels.data(), static_cast<cmsUInt32Number>(count));
    // CMYK input carries no alpha to copy, so it is set here.
    for (size_t i = 0; i < count; ++i) {
      picture.pixels[4 * i + 3] = 0xFF;
    }
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* ink = &cmyk[4 * i];
    int k = inverted ? ink[3] : 255 - ink[3];  // how much white the black ink leaves
    for (int c = 0; c < 3; ++c) {
      int left = inverted ? ink[c] : 255 - ink[c];
      // Adding 127 rounds to the nearest: left 128 and k 128 give (16384 + 127) / 255 = 64. Full
      // black ink makes k 0 and the pixel black.
      picture.pixels[4 * i + static_cast<size_t>(c)] = static_cast<uint8_t>((left * k + 127) / 255);
    }
    picture.pixels[4 * i + 3] = 0xFF;
  }
}

}  // namespace tools
