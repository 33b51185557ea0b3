/*
 * Locates the images through /proc/self/exe, the Linux link to the running executable, or from the
 * current folder if that link cannot be read.
 */
#include "tools/prebuilt_images.h"

namespace tools {

std::filesystem::path PrebuiltImagePath(const std::string& name) {
  std::error_code error;
  std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  std::filesystem::path folder = error ? std::filesystem::current_path(error) : executable.parent_path();
  return (folder / BBSAD_IMAGES_FROM_BIN / name).lexically_normal();
}

}  // namespace tools
