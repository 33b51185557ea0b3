/*
 * Reads back the files of a run and collects one line of text for each problem it finds. The trace
 * is read first, and its row count is the yardstick for the recording, whose extension picks the
 * check: the length of a GIF, the frame count of a video, or the numbered pictures of a directory.
 * The checks append to one shared list of problems and do not throw for a bad trace, so one call
 * can report faults in both outputs.
 */
#include "tests/support/finished_outputs.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/support/gif_decode.h"
#include "tests/support/run_binary.h"

namespace app_test {
namespace {

// About 70.09 frames a second, so one frame lasts about 1.427 centiseconds.
constexpr double RefreshHz = 25'175'000.0 / 359'200.0;
constexpr const char* TraceHeader = "frame,mode,start_address,panning,dac_crc32,screen_crc32";

// A file that cannot be opened gives "", which CheckTrace reports as not ending in a whole line.
std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The rows of a whole trace, or a problem.
uint64_t CheckTrace(const std::filesystem::path& trace, std::vector<std::string>& problems) {
  if (!std::filesystem::is_regular_file(trace)) {
    problems.push_back(trace.string() + " is missing");
    return 0;
  }
  const std::string text = Slurp(trace);
  // getline would take a last row without its newline as a whole one, so the final byte is tested
  // here. The empty test comes first because back() needs a character.
  if (text.empty() || text.back() != '\n') {
    problems.push_back(trace.string() + " does not end in a whole line");
  }
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  if (line != TraceHeader) problems.push_back(trace.string() + " begins with '" + line + "'");
  uint64_t rows = 0;
  while (std::getline(lines, line)) {
    ++rows;
    // rfind at position 0 is a prefix test. The comma belongs to the prefix, or row 1 would also
    // accept a line that begins with "12,".
    const bool numbered = line.rfind(std::to_string(rows) + ",", 0) == 0;
    // Five commas make the six columns of TraceHeader.
    if (!numbered || std::count(line.begin(), line.end(), ',') != 5) {
      problems.push_back(trace.string() + " row " + std::to_string(rows) + " is '" + line + "'");
      // One missing row would put each later one out of step, so the first bad row ends the check.
      // It is still counted: rows numbered 1, 2, 4 give 3.
      break;
    }
  }
  return rows;
}

// Reading the header is not enough, as a file cut short may still have a whole one. The second
// call decodes the pixels and fails when they run out.
bool PngDecodes(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  // The format must be set before PNG_IMAGE_SIZE, which works out the buffer's size from it.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
  return read && image.width > 0 && image.height > 0;
}

// The count and the names work together: with exactly `frames` entries, and each of the numbered
// pictures decoding, there is no room for a gap or a stray file.
void CheckDirectory(const std::filesystem::path& directory, uint64_t frames,
                    std::vector<std::string>& problems) {
  if (!std::filesystem::is_directory(directory)) {
    problems.push_back(directory.string() + " is missing");
    return;
  }
  uint64_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    (void)entry;
    ++files;
  }
  if (files != frames) {
    problems.push_back(directory.string() + " holds " + std::to_string(files) + " files, not " +
                       std::to_string(frames));
  }
  for (uint64_t frame = 1; frame <= frames; ++frame) {
    char name[40];
    std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(frame));
    if (!PngDecodes(directory / name)) {
      problems.push_back((directory / name).string() + " is missing or does not decode");
      // One line is enough when a long run lacks many pictures.
      return;
    }
  }
}

void CheckGif(const std::filesystem::path& gif, uint64_t frames, std::vector<std::string>& problems) {
  const DecodedGif decoded = DecodeGif(gif);
  if (!decoded.ok) {
    problems.push_back(gif.string() + " does not decode: " + decoded.error);
    return;
  }
  // It plays as long as the frames lasted, to within a picture's tick.
  const double length = double(frames) * 100.0 / RefreshHz;
  // Delays are whole centiseconds, so the sum can't match exactly. For 700 frames the length is
  // about 998.8, and totals from 997 to 1000 pass.
  if (std::abs(double(decoded.TotalDelay()) - length) > 2.0) {
    problems.push_back(gif.string() + " lasts " + std::to_string(decoded.TotalDelay()) +
                       " cs, not the " + std::to_string(length) + " of its frames");
  }
}

void CheckVideo(const std::filesystem::path& video, uint64_t frames,
                std::vector<std::string>& problems) {
  const BinaryRun probe = RunProgram({"ffprobe", "-v", "error", "-count_frames", "-select_streams",
                                      "v:0", "-show_entries", "stream=nb_read_frames", "-of",
                                      "default=noprint_wrappers=1:nokey=1", video.string()});
  const std::string counted = probe.standardOutput.substr(0, probe.standardOutput.find('\n'));
  // atoll would turn an empty answer into 0, which passes for a trace of no rows or one, so it
  // becomes -1 and is refused.
  const long long read = counted.empty() ? -1 : std::atoll(counted.c_str());
  if (probe.exitStatus != 0 || read < 0 || std::llabs(read - (long long)frames) > 1) {
    problems.push_back(video.string() + " probes as '" + counted + "' frames (" +
                       probe.standardError + "), not " + std::to_string(frames));
  }
}

}  // namespace

std::vector<std::string> TemporariesIn(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error_code the constructor doesn't throw for a directory that cannot be opened; the
  // loop then has nothing to visit.
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp") != std::string::npos) names.push_back(name);
  }
  return names;
}

FinishedOutputs CheckFinishedOutputs(const std::filesystem::path& trace,
                                     const std::optional<std::filesystem::path>& recording) {
  FinishedOutputs result;
  // This has to come first, as the recording checks compare against result.frames. After a bad
  // trace they still run, with the rows counted so far.
  result.frames = CheckTrace(trace, result.problems);
  for (const std::string& name : TemporariesIn(trace.parent_path())) {
    result.problems.push_back("a temporary is left: " + name);
  }
  if (!recording) return result;
  // The comparison is case-sensitive, and a path with some other extension or none is taken for a
  // directory of pictures.
  const std::string extension = recording->extension().string();
  if (extension == ".gif") {
    CheckGif(*recording, result.frames, result.problems);
  } else if (extension == ".mp4" || extension == ".webm") {
    CheckVideo(*recording, result.frames, result.problems);
  } else {
    CheckDirectory(*recording, result.frames, result.problems);
  }
  return result;
}

}  // namespace app_test
