/*
 * Composes a frame into RGB, reserves a numbered file name, and puts the finished PNG in its
 * place. The picture is composed before the name is claimed, so a failure there leaves no file to
 * remove. From the claim on, a local guard deletes the reserved name on every exit by exception,
 * until the rename has succeeded.
 */
#include "app/window/screenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "app/frames/png_writer.h"
#include "front/display_colours.h"
#include "app/frames/recorded_picture.h"
#include "app/messages/fatal_error.h"
#include "host/file_mode.h"
#include "host/output_error.h"
#include "host/temporaries.h"
#include "host/temporary_file.h"

namespace app {
namespace {

// Claims the first free name from `number` on; returns its path.
std::filesystem::path ClaimName(const std::filesystem::path& directory, unsigned& number) {
  for (;; ++number) {
    const std::filesystem::path path = directory / ScreenshotName(number);
    // O_EXCL makes the test for an existing file and its creation one step, so two processes
    // cannot claim the same name.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, host::NewFileMode());
    if (descriptor >= 0) {
      close(descriptor);
      // Moves past the claimed name, so the next search starts after it.
      ++number;
      return path;
    }
    if (errno != EEXIST) {
      throw FatalError(WithSystemReason("cannot save a screenshot as " + path.string(), errno));
    }
  }
}

}  // namespace

std::string ScreenshotName(unsigned number) {
  char name[32];
  std::snprintf(name, sizeof name, "bbsad-%04u.png", number);
  return name;
}

std::filesystem::path Screenshots::Save(const pc::Frame& frame, uint64_t blinkFrame) {
  RecordedPicture picture(RecordFormat::PngDirectory, scale_);
  const front::PictureView view = picture.Compose(frame, blinkFrame);
  std::vector<uint8_t> rgb;
  front::PictureToRgb(view, frame.dac, rgb);

  const std::filesystem::path path = ClaimName(directory_, nextNumber_);
  // The claimed (empty) name goes again when the picture cannot be made,
  // and with the temporaries on a signal.
  struct Claim {
    // A reference is enough: the path is declared before the claim and so outlives it.
    const std::filesystem::path& path;
    int slot = -1;
    bool kept = false;
    ~Claim() {
      if (!kept) unlink(path.c_str());
      host::ForgetTemporary(slot);
    }
  } claim{path};
  try {
    claim.slot = host::RegisterTemporary(path, host::TemporaryKind::File);
    host::TemporaryFile temporary(path);
    // The PNG writer is given the path, not this descriptor.
    close(temporary.TakeDescriptor());
    WriteRgbPng(temporary.path(), view.width, view.height, rgb);
    temporary.MoveTo(path);
  } catch (const host::OutputError& error) {
    throw FatalError("cannot save a screenshot as " + path.string() + ": " + error.what());
  }
  // Set only after the move; earlier, the destructor would have to remove the name.
  claim.kept = true;
  return path;
}

}  // namespace app
