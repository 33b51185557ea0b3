#include "tools/board/prebuilt_images.h"

#include "tools/board/com_image.h"

namespace tools {

std::filesystem::path PrebuiltImagePath(const std::string& name) {
  std::error_code error;
  std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  std::filesystem::path folder = error ? std::filesystem::current_path(error) : executable.parent_path();
  std::filesystem::path installed = (folder / BBSAD_IMAGES_FROM_BIN / name).lexically_normal();
  // At the top of a build tree (bbsad itself) the images are in share/bbsad/.
  std::filesystem::path top = folder / "share" / "bbsad" / name;
  return !std::filesystem::exists(installed, error) && std::filesystem::exists(top, error) ? top
                                                                                            : installed;
}

std::optional<size_t> PrebuiltDosPictureRoom() {
  std::error_code error;
  std::filesystem::path path = PrebuiltImagePath(ComImageName);
  if (!std::filesystem::exists(path, error)) {
    return std::nullopt;
  }
  Result<size_t> room = PictureRoomOfComImageFile(path.string());
  return room.ok() ? std::optional<size_t>(room.value()) : std::nullopt;
}

}  // namespace tools
