#include "tools/board/prebuilt_images.h"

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

}  // namespace tools
