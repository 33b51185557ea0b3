/*
 * Plays the show once on a newly built machine and returns what was seen as a ShowRun. A Recorder,
 * attached as the machine's observer, pushes the chosen keys at retraces, logs frames and DOS
 * output, and throws pc::Stop at the frame limit. Once the run is over the recorder is detached,
 * and the final screen state is read from the machine itself.
 */
#include "tests/program/show_run.h"

#include <algorithm>

#include "pc/keyboard.h"
#include "program/show/show.h"
#include "tests/program/program_state.h"

namespace test {
namespace {

constexpr uint16_t SpaceKey = 0x3920;

class Recorder : public pc::Observer {
 public:
  Recorder(pc::Machine& machine, const ShowOptions& options, ShowRun& run)
      : machine_(machine), options_(options), run_(run) {}

  void OnRetraceStart(uint64_t frameNumber) override {
    // A frame number listed twice pushes two keys.
    for (uint64_t at : options_.keyAt) {
      if (at == frameNumber) {
        machine_.keyboard().Push(SpaceKey);
      }
    }
  }
  pc::FrameWanted WantsFrame(uint64_t frameNumber, pc::Dots /*time*/) override {
    if (!options_.composeOnlyKept || Kept(frameNumber)) return pc::FrameWanted::Whole;
    // A frame refused here is not recorded by OnFrame, so the limit has to be tested here as well.
    if (options_.maxFrames != 0 && frameNumber >= options_.maxFrames) {
      throw pc::Stop{};
    }
    return pc::FrameWanted::No;
  }
  void OnFrame(const pc::Frame& frame) override {
    run_.frames.push_back({frame.number, frame.mode, frame.startAddress, frame.panning, frame.dac});
    if (options_.keepPixels || Kept(frame.number)) {
      run_.pictures.push_back(frame);
    }
    // Tested after the frame is stored, so frame maxFrames itself is still in the results.
    if (options_.maxFrames != 0 && frame.number >= options_.maxFrames) {
      throw pc::Stop{};
    }
  }
  void OnDosOutput(uint8_t character) override { run_.dosOutput.push_back(static_cast<char>(character)); }

 private:
  bool Kept(uint64_t frameNumber) const {
    return std::find(options_.keep.begin(), options_.keep.end(), frameNumber) != options_.keep.end();
  }

  pc::Machine& machine_;
  const ShowOptions& options_;
  ShowRun& run_;
};

}  // namespace

// Returns frames.size() if no frame matches, so check the result before indexing.
size_t ShowRun::LoopFrameOne() const {
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].mode == pc::DisplayMode::Unchained && frames[i].panning == 1) {
      return i;
    }
  }
  return frames.size();
}

ShowRun RunWholeShow(const ShowOptions& options) {
  ResetProgramState();
  ShowRun run;
  pc::Machine machine;
  Recorder recorder(machine, options, run);
  machine.SetObserver(&recorder);
  if (std::count(options.keyAt.begin(), options.keyAt.end(), 0u) > 0) {
    machine.keyboard().Push(SpaceKey);
  }
  run.exitCode = machine.Run([] { RunShow(); });
  machine.SetObserver(nullptr);
  run.keysLeft = machine.keyboard().Count();
  // 80 x 25 cells of two bytes, character and attribute, make 4000.
  for (uint16_t i = 0; i < 4000; ++i) {
    run.textMemory[i] = machine.ReadByte(0xB800, i);
  }
  pc::Frame now;
  machine.ComposeNow(now);
  run.cursorRow = now.cursorRow;
  run.cursorColumn = now.cursorColumn;
  run.textBlink = now.textBlink;
  run.textColours = now.textColours;
  run.textFont = now.textFont;
  run.dac = now.dac;
  return run;
}

}  // namespace test
