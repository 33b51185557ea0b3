/*
 * Turns the argument vector into a CommandLine that holds either Options to run with or an exit
 * status and the text to print. CLI11 keeps the option table and stores values into a local
 * Options while it parses; host::ReadArguments runs the parse and sorts it into help, version,
 * refusal or run. Rules that span several options are checked by hand afterwards, one after the
 * other, and the first broken one is reported. Only when they all pass are the record format
 * derived, the key frames sorted and the Options moved into the result.
 */
#include "app/cli/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>

#include "app/version.h"
#include "host/command_line.h"
#include "tools/board/options.h"

namespace app {
namespace {

// Joined at start-up from two literals around the text of tools::BoardOptionsHelp, which comes
// from the same module that registers those options. The limits and defaults in the text are typed
// by hand, so a change to LargestScale or LargestFrameNumber has to be repeated here. Being a
// dynamically initialised string, it must not be read from another file's static initialisers.
const std::string Help = R"(bbsad - the animated advertisement of a dial-up bulletin board

A 640 x 200 logo sweeps left and right over a star field while seven pages of
text take turns beneath it. Any key fades the screen to white, plays the
switch-off of an old monitor and leaves the board's end screen in 80 x 25 text,
as the program would on a DOS PC with a VGA card; bbsad runs it on a small
software PC of its own.

Usage:
  bbsad [options]              the show in a window, in real time
  bbsad --headless [options]   no window and no waiting: as fast as possible

The window keeps a 4:3 picture at any size. Press any key to end the show;
the end screen stays until another key or until the window is closed. When
bbsad was started from a terminal, the end screen is also drawn there.

Options (each one that takes a value is given once, --key-at as often as
needed; N is a whole number, frame numbers at most 1000000000000):
  --headless           Run without a window on a virtual clock. Needs --key-at
                       or --frames, since the show runs until a key.
                         bbsad --headless --key-at 700 --trace run.csv
  --key-at N           Press the space bar at the retrace that begins
                       displayed frame N (about 70 frames a second; 0: the key
                       is waiting before the show starts). May be repeated.
                         bbsad --key-at 350
  --frames N           Stop after N displayed frames (N at least 1). When a key
                       has ended the show before, the trace and a recording go
                       on showing the end screen up to frame N.
                         bbsad --headless --frames 140 --record shots
                         bbsad --headless --key-at 420 --frames 900 --record intro.mp4
  --record PATH        Record every displayed frame, the end screen included
                       (in the window until it is closed; headless one frame
                       of it, or up to --frames). PATH decides how:
                       PATH.gif     an animated GIF that plays once at the
                                    show's own speed (about 50 pictures a
                                    second: browsers slow down faster GIFs);
                       PATH.mp4     H.264 video at the adapter's 70.086 Hz;
                       PATH.webm    VP9 video at 70.086 Hz
                                    (both need ffmpeg on the PATH);
                       anything else a directory of PATH/frame-000001.png, ...
                                    (created; an existing one must be empty).
                       The file appears when the run ends, never half-written;
                       Ctrl+C keeps the frames recorded so far.
                         bbsad --headless --key-at 100 --record frames
                         bbsad --headless --key-at 420 --record intro.gif
  --scale N            Recorded pictures at N x (N 1..8), each adapter pixel a
                       sharp block, in the 4:3 shape of the screen:
                       graphics N x 320 by N x 240, text N x 720 by N x 540.
                       A directory without --scale keeps the adapter's own
                       sizes (320 x 200 graphics, 720 x 400 text). A .gif,
                       .mp4 or .webm has one size throughout, N x 320 by
                       N x 240 with text fitted into it, and N is 3 unless
                       given (960 x 720). Also the size of Ctrl+F5 shots.
                         bbsad --headless --key-at 420 --scale 1 --record small.gif
  --trace PATH         Write one CSV line per displayed frame: frame, mode,
                       start_address, panning, dac_crc32, screen_crc32, up to
                       the end screen's refresh. A device or FIFO is written
                       in place (/dev/stdout too); - is refused.
                         bbsad --headless --frames 700 --trace show.csv
  --close-at-end       Window only: close as soon as the program has ended
                       instead of keeping the end screen up.
                         bbsad --close-at-end
  --integer-scale      Window only: show the picture at the largest whole
                       multiple of 320 x 240 that fits, centred, instead of
                       the largest 4:3 picture.
                         bbsad --integer-scale
  --sync-to-display    Window only: advance the PC by exactly one refresh for
                       each refresh of the display, for perfectly smooth
                       motion; the show then runs at the display's rate (on a
                       60 Hz display, 14 % slower than on a VGA monitor).
                         bbsad --sync-to-display
)" + tools::BoardOptionsHelp(
    "                         bbsad --logo logo.png --pages pages.txt --end-screen screen.ans\n"
    "                         bbsad --headless --board myboard.bbs --key-at 420 --record intro.mp4\n") +
                         R"(  -h, --help           Show this text.
  --version            Show the version.

Keys in the window: F11 or Alt+Enter switches full screen on and off;
Ctrl+F5 saves the picture on screen as bbsad-0001.png, bbsad-0002.png, ...
in the current directory (never over an existing file). Neither reaches the
show. Any other key ends the show.

Standard output receives only what the program writes through DOS: the 22 line
feeds that move the cursor below the end screen. Exit status: 0 after a normal
end, 1 when a display or a file is not available or a content file is refused,
2 for a bad command line, 128 + the signal when interrupted (130 for Ctrl+C,
143 for SIGTERM), with every output finished with the frames so far.
)";

// Frame numbers up to a million million (450 years of the show) keep the
// emulated clock far from the end of its 64 bits.
constexpr uint64_t LargestFrameNumber = 1'000'000'000'000;

}  // namespace

RecordFormat RecordFormatOf(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  // tolower is undefined for negative values other than EOF, so a char with its top bit set has to
  // pass through unsigned char first.
  for (char& letter : extension) letter = char(std::tolower(static_cast<unsigned char>(letter)));
  if (extension == ".gif") return RecordFormat::Gif;
  if (extension == ".mp4") return RecordFormat::Mp4;
  if (extension == ".webm") return RecordFormat::Webm;
  return RecordFormat::PngDirectory;
}

const std::string& HelpText() { return Help; }

// The cli object keeps references into the local options, so that must stay in place until parsing
// is over. Each early return leaves result.options empty, which is how main knows that there is
// nothing to run.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
  Options options;
  CLI::App cli{"bbsad", "bbsad"};
  // No description is passed for any option, because --help prints Help and not the text CLI11
  // would generate.
  cli.set_help_flag("-h,--help");
  cli.set_version_flag("--version", std::string("bbsad ") + VersionText);

  // Option pointers are kept where later code needs them: headless for the exclusions, frames and
  // scale to ask by count() whether they were given.
  auto* headless = cli.add_flag("--headless", options.headless);
  // A vector option in CLI11 would otherwise swallow several values after one --key-at. With extra
  // arguments off, each occurrence takes one value and repeats are appended: --key-at 700 --key-at
  // 350 gives {700, 350}, sorted at the end.
  cli.add_option("--key-at", options.keyFrames)
      ->check(host::WholeNumberFrom(0, LargestFrameNumber))
      ->allow_extra_args(false);
  // The range starts at 1, not at 0 as for --key-at, where 0 means a key that waits before the
  // show.
  auto* frames = cli.add_option("--frames", options.frameLimit)
                     ->check(host::WholeNumberFrom(1, LargestFrameNumber));
  cli.add_option("--record", options.recordPath)->check(host::NonEmptyPath());
  // Stays an empty optional unless given, since the default size depends on the record format.
  auto* scale = cli.add_option("--scale", options.scale)
                    ->check(host::WholeNumberFrom(1, LargestScale));
  cli.add_option("--trace", options.tracePath)->check(host::NonEmptyPath());
  // The exclusion works in both directions, so the order of the two flags on the command line does
  // not matter.
  cli.add_flag("--close-at-end", options.closeAtEnd)->excludes(headless);
  cli.add_flag("--integer-scale", options.integerScale)->excludes(headless);
  cli.add_flag("--sync-to-display", options.syncToDisplay)->excludes(headless);
  // Left out of the help text (bench/ uses it), not hidden from CLI11, whose
  // messages drop the names of hidden options.
  cli.add_option("--present-log", options.presentLog)
      ->check(host::NonEmptyPath())
      ->excludes(headless);
  // Adds the content options, which fill options.board; like the others they must be registered
  // before the arguments are read.
  tools::AddBoardOptions(cli, options.board);

  CommandLine result;
  const host::ArgumentsRead read = host::ReadArguments(cli, argc, argv);
  // Only Run leaves the switch; the other outcomes return a result without options. Help and
  // version keep exit status 0.
  switch (read.outcome) {
    case host::ArgumentsRead::Outcome::Help:
      result.standardOutput = Help;
      return result;
    case host::ArgumentsRead::Outcome::Version:
      result.standardOutput = std::string("bbsad ") + VersionText + "\n";
      return result;
    case host::ArgumentsRead::Outcome::Refused:
      result.exitStatus = UsageExitStatus;
      // The same prefix and closing hint as in the messages below, so that all refusals read
      // alike.
      result.errorLine = "bbsad: " + read.problem + " (see bbsad --help)";
      return result;
    case host::ArgumentsRead::Outcome::Run:
      break;
  }

  // A headless run has no keyboard, so a queued key or a frame limit has to end it. Either one is
  // enough: --headless --frames 140 passes without a key.
  if (options.headless && options.keyFrames.empty() && frames->count() == 0) {
    result.exitStatus = UsageExitStatus;
    result.errorLine =
        "bbsad: --headless needs --key-at or --frames, or the show never ends (see bbsad --help)";
    return result;
  }
  // In a window --scale also sets the size of Ctrl+F5 shots and so makes sense alone; headless, a
  // recording is all it could apply to.
  if (options.headless && scale->count() != 0 && !options.recordPath) {
    result.exitStatus = UsageExitStatus;
    result.errorLine = "bbsad: --scale needs --record when --headless (see bbsad --help)";
    return result;
  }
  // "-" would be standard output, which carries the program's DOS output.
  for (const auto& [name, path] : {std::pair{"--trace", options.tracePath},
                                   std::pair{"--record", options.recordPath}}) {
    // Only the exact path - is refused: ./- names an ordinary file and /dev/stdout passes. An
    // option that was not given is skipped, and when both are -, the message names --trace.
    if (path && *path == "-") {
      result.exitStatus = UsageExitStatus;
      result.errorLine = std::string("bbsad: ") + name +
                         " - would write to standard output, which carries the program's DOS "
                         "output; give a file (see bbsad --help)";
      return result;
    }
  }
  // Without --record the format keeps its default, PngDirectory.
  if (options.recordPath) options.recordFormat = RecordFormatOf(*options.recordPath);
  // Options promises ascending key frames, but the arguments may come in any order. Duplicates are
  // kept, so a frame given twice stays in the list twice.
  std::sort(options.keyFrames.begin(), options.keyFrames.end());
  result.options = std::move(options);
  return result;
}

}  // namespace app
