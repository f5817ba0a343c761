#include "backends/sdl/frame_pacer.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <algorithm>

namespace liftload {

namespace {

constexpr double MAX_DELTA_SECONDS = 0.1;  // after a stall the game steps once, not in a leap
constexpr int REPORT_WARM_UP_FRAMES = 5;   // shader compiles and first uploads are not counted

double Seconds(std::uint64_t ticks) {
  return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

FramePacer::FramePacer(int frameCap, int reportFrames)
    : frameCap_(frameCap), frameStart_(SDL_GetPerformanceCounter()) {
  if (reportFrames > 0) {
    StartReport(reportFrames);
  }
}

float FramePacer::BeginFrame() {
  std::uint64_t now = SDL_GetPerformanceCounter();
  RecordFrame(Seconds(now - frameStart_));
  WaitForFrameCap();
  std::uint64_t begin = SDL_GetPerformanceCounter();
  float deltaTime = static_cast<float>(
      std::min(frames_ == 0 ? 1.0 / 60.0 : Seconds(begin - frameStart_), MAX_DELTA_SECONDS));
  frameStart_ = begin;
  ++frames_;
  return fixedStep ? FIXED_STEP : deltaTime;
}

void FramePacer::NoteInput(bool any) {
  framesWithoutInput_ = any ? 0 : std::min(framesWithoutInput_ + 1, AMBIENT_QUIET_FRAMES);
}

// While all the screen shows moving is the scene's ambient life (the people of the building
// behind the still title) and the player has left the game alone for a moment, every other
// frame is left out: 30 pictures a second keep those small walkers smooth and halve what the
// rasteriser draws. The game itself still runs every frame; the next picture drawn catches up
// with everything that changed since the last one.
bool FramePacer::WantsFrame(bool onlyAmbientMotion, bool mayThin) {
  bool ambient =
      mayThin && !report_ && framesWithoutInput_ >= AMBIENT_QUIET_FRAMES && onlyAmbientMotion;
  framesLeftOut_ = ambient && framesLeftOut_ < AMBIENT_FRAMES_LEFT_OUT ? framesLeftOut_ + 1 : 0;
  return framesLeftOut_ == 0;
}

void FramePacer::StartReport(int frames) {
  report_.emplace(frames);
  reportTaken_ = false;
  warmUpFrames_ = REPORT_WARM_UP_FRAMES;
}

void FramePacer::RecordFrame(double workSeconds) {
  lastWork_ = workSeconds;
  if (!report_ || frames_ == 0) {
    return;
  }
  if (warmUpFrames_ > 0) {
    --warmUpFrames_;
    reportCpuStart_ = std::clock();
    return;
  }
  report_->Add(workSeconds);
}

std::optional<std::string> FramePacer::TakeFinishedReport(const std::string& what) {
  if (!report_ || !report_->complete() || reportTaken_) {
    return std::nullopt;
  }
  reportTaken_ = true;
  // Processor time of all the process's threads (the rasteriser's too): on a machine with
  // fewer cores than threads, this is what decides the frame rate.
  double cpuSeconds = static_cast<double>(std::clock() - reportCpuStart_) / CLOCKS_PER_SEC;
  return report_->Line(what) +
         fmt::format(", processor {:.2f} ms a frame", cpuSeconds * 1000.0 / report_->count());
}

void FramePacer::WaitForFrameCap() const {
  if (frameCap_ <= 0) {
    return;
  }
  double budget = 1.0 / frameCap_;
  double spent = Seconds(SDL_GetPerformanceCounter() - frameStart_);
  if (spent < budget) {
    SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  }
}

}  // namespace liftload
