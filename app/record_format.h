// What --record writes: the command line chooses it (cli/), the recorded
// pictures are sized by it (frames/), the recorders follow it (record/).
#pragma once

namespace app {

// By the path's extension (any other path: a directory).
enum class RecordFormat { PngDirectory, Gif, Mp4, Webm };

// A single file needs one picture size for the whole run; a directory does not.
constexpr bool IsSingleFile(RecordFormat format) { return format != RecordFormat::PngDirectory; }

// The scale of a single-file recording without --scale: 960 x 720.
inline constexpr int DefaultFileScale = 3;

}  // namespace app
