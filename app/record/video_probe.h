// A finished video is counted before it is put in place: ffmpeg can exit 0
// after "Error writing trailer" on a full disk, leaving a file that plays
// in part or not at all. ffprobe reads its packets (no decoding) and says
// how many frames it holds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace app {

// The frames of the first video stream of `video` (a temporary, named
// `shownAs` in messages), 0 when ffprobe finds none; throws FatalError
// beginning with `context` when ffprobe fails.
uint64_t FramesInVideo(const std::filesystem::path& ffprobe, const std::filesystem::path& video,
                       const std::filesystem::path& shownAs, const std::string& context);

}  // namespace app
