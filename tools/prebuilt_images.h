// The prebuilt images that bbsad-brand fills with a board: they lie in
// share/bbsad/ beside the folder of the running executable (the way from
// the installed bin/ to share/bbsad/, compiled in), so a build tree
// (build/default/tools/ and build/default/share/bbsad/) and an installed
// tree (PREFIX/bin/ and PREFIX/share/bbsad/) both find theirs.
#pragma once

#include <filesystem>
#include <string>

namespace tools {

// The DOS program image (dos/program_image.ld).
inline constexpr const char* ComImageName = "bbsad-com.image";

// share/bbsad/NAME beside the running executable's folder.
std::filesystem::path PrebuiltImagePath(const std::string& name);

}  // namespace tools
