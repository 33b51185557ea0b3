// The prebuilt images in the workshop page's own files (/images/), which
// its build embeds: where bbsad-brand finds them beside its executable.
#include "tools/board/prebuilt_images.h"

namespace tools {

std::filesystem::path PrebuiltImagePath(const std::string& name) {
  return std::filesystem::path("/images") / name;
}

}  // namespace tools
