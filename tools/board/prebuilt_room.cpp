// The room the prebuilt program image leaves for a logo, where the host
// keeps the images (PrebuiltImagePath: share/bbsad/); the workshop page
// has its own, from its own files (web/workshop/image_room.cpp).
#include "tools/board/com_image.h"
#include "tools/board/prebuilt_images.h"

namespace tools {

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
