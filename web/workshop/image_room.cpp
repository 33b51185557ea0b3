// The room BBSAD.COM's prebuilt image leaves for a logo, from the image in
// the workshop page's own files (/images/), which its build embeds: where
// bbsad-brand finds it beside its executable. None without a usable image.
#include "tools/board/com_image.h"
#include "tools/board/prebuilt_images.h"
#include "web/workshop/workshop.h"

namespace tools {

std::optional<size_t> PrebuiltDosPictureRoom() {
  Result<size_t> room = PictureRoomOfComImageFile(workshop::ComImagePath);
  return room.ok() ? std::optional<size_t>(room.value()) : std::nullopt;
}

}  // namespace tools
