#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "backends/sdl/frame_report.h"

namespace liftload {

// The desktop's frame timing: the time each frame hands the game, the wait that holds frames to
// the cap, the frame report of a measured run, and the ambient frame rate (fewer pictures while
// all that moves is the scene's ambient life and the player has left the game alone).
class FramePacer {
 public:
  static constexpr float FIXED_STEP = 1.0f / 60.0f;
  // Frames without any input before ambient motion is shown at half the rate: a second, so
  // that what a tap or a key sets moving is shown in full.
  static constexpr int AMBIENT_QUIET_FRAMES = 60;
  // Frames left out after each one drawn while the motion is ambient: 30 pictures a second.
  static constexpr int AMBIENT_FRAMES_LEFT_OUT = 1;

  // frameCap: frames per second at most (0: none); reportFrames > 0 measures that many frames.
  FramePacer(int frameCap, int reportFrames);

  // Ends the last frame (timing it, waiting out the cap) and starts the next: the seconds it
  // advances the game.
  float BeginFrame();
  // Whether the frame just begun had any input; a frame without counts towards quiet.
  void NoteInput(bool any);
  // Whether the frame is drawn: not every other one while the motion is only ambient (mayThin:
  // nothing else asks for every frame).
  bool WantsFrame(bool onlyAmbientMotion, bool mayThin);
  bool leavesFrameOut() const { return framesLeftOut_ > 0; }

  void SetFrameCap(int framesPerSecond) { frameCap_ = framesPerSecond; }
  bool fixedStep = false;  // every frame advances the game by FIXED_STEP
  double lastFrameWorkSeconds() const { return lastWork_; }
  std::int64_t framesRun() const { return frames_; }

  // Measures the next frames (after a short warm-up).
  void StartReport(int frames);
  const FrameReport* report() const { return report_ ? &*report_ : nullptr; }
  // Once the report has all its frames, for the first time: its line, what naming the run.
  std::optional<std::string> TakeFinishedReport(const std::string& what);

 private:
  void RecordFrame(double workSeconds);
  void WaitForFrameCap() const;

  int frameCap_ = 60;
  std::optional<FrameReport> report_;
  int warmUpFrames_ = 0;
  std::clock_t reportCpuStart_ = 0;  // the process's processor time when the report began
  bool reportTaken_ = false;
  std::uint64_t frameStart_ = 0;  // performance counter when the current frame began
  double lastWork_ = 0.0;
  std::int64_t frames_ = 0;
  int framesWithoutInput_ = 0;
  int framesLeftOut_ = 0;  // in a row, since the last one drawn
};

}  // namespace liftload
