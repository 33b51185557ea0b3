// The prebuilt images that bbsad-brand fills with a board: they lie in
// share/bbsad/ beside the folder of the running executable (the way from
// the installed bin/ to share/bbsad/, compiled in), so a build tree
// (build/default/tools/ and build/default/share/bbsad/) and an installed
// tree (PREFIX/bin/ and PREFIX/share/bbsad/) both find theirs; bbsad at the
// top of a build tree finds them in its own folder's share/bbsad/.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tools {

// The DOS program image (dos/program_image.ld).
inline constexpr const char* ComImageName = "bbsad-com.image";

// share/bbsad/NAME beside the running executable's folder (or below it, at
// the top of a build tree); the installed place when neither has it.
std::filesystem::path PrebuiltImagePath(const std::string& name);

// The room BBSAD.COM has for the picture block, from the prebuilt program
// image; none where there is no (usable) image.
std::optional<size_t> PrebuiltDosPictureRoom();

}  // namespace tools
