/*
 * Codes pictures as PNG in memory through host::EncodePng and writes byte buffers to files,
 * turning failures into FatalErrors. WriteRgbPng does both steps, while EncodePalettePng leaves
 * the coded bytes with its caller.
 */
#include "app/frames/png_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "app/messages/fatal_error.h"
#include "front/display_colours.h"
#include "host/png_encoder.h"

namespace app {

void WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 const std::vector<uint8_t>& rgb) {
  std::vector<uint8_t> png;
  // A returned string is the reason of a failure; an empty optional means success.
  if (const std::optional<std::string> failure = host::EncodePng(
          {width, height, rgb.data()}, {host::PngPacking::Fast, true}, png)) {
    throw FatalError("cannot write " + path.string() + ": " + *failure);
  }
  WriteFileBytes(path, png);
}

void EncodePalettePng(const front::PictureView& picture, const std::array<uint8_t, 768>& dac,
                      std::vector<uint8_t>& png) {
  std::array<uint8_t, 768> palette;
  for (size_t i = 0; i < dac.size(); ++i) palette[i] = front::WidenDacComponent(dac[i]);
  if (host::EncodePng({picture.width, picture.height, picture.dacEntries, palette.data()},
                      {host::PngPacking::Runs, false}, png)) {
    throw FatalError("cannot code a PNG picture");
  }
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  // Takes the error as an argument because the close before it may change errno.
  const auto fail = [&path](int error) {
    throw FatalError("cannot write " + path.string() + ": " + std::strerror(error));
  };
  if (file < 0) fail(errno);
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t part = ::write(file, bytes.data() + written, bytes.size() - written);
    // A signal arrived before any byte was written: try again.
    if (part < 0 && errno == EINTR) continue;
    if (part <= 0) {
      // A write of 0 bytes sets no errno, so it is reported as a full disk.
      const int error = part < 0 ? errno : ENOSPC;
      ::close(file);
      fail(error);
    }
    // A write may be partial: after 60 of 100 bytes, the next starts at 60.
    written += size_t(part);
  }
  // Some file systems report a failed write only on close.
  if (::close(file) != 0) fail(errno);
}

}  // namespace app
