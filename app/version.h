// The version that --version reports, from the project's CMake version.
#pragma once

namespace app {

inline constexpr const char* VersionText = BBSAD_VERSION;

}  // namespace app
