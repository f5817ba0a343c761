#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "backends/gl/render_policy.h"
#include "backends/sdl/frame_pacer.h"
#include "backends/sdl/frame_report.h"
#include "backends/sdl/sdl_options.h"
#include "backends/sdl/sdl_window.h"
#include "platform/device.h"
#include "platform/render/notice_toast.h"

namespace liftload {

class FrameDrawer;
class GlRenderer;
class SystemServices;
class UiRenderer;

// The desktop front end, made of three parts: the window and its input (SdlWindow), the frame
// timing with the frame report and the ambient frame rate (FramePacer), and the drawing of the
// engine's frames with OpenGL (FrameDrawer). Each frame it hands the engine the time since the
// last frame and the player's input, draws the frame it is handed with the notice shown now,
// and waits out the rest of the frame when the frame cap is reached early. F11 toggles full
// screen, F12 writes a screenshot into the player's pictures folder (SetScreenshotFolder).
class SdlDevice : public Device {
 public:
  static constexpr float FIXED_STEP = FramePacer::FIXED_STEP;
  static constexpr int AMBIENT_QUIET_FRAMES = FramePacer::AMBIENT_QUIET_FRAMES;
  static constexpr int AMBIENT_FRAMES_LEFT_OUT = FramePacer::AMBIENT_FRAMES_LEFT_OUT;

  using GameArea = SdlWindow::GameArea;
  static GameArea GameAreaOf(glm::ivec2 drawable) { return SdlWindow::GameAreaOf(drawable); }

  // nullptr with a one-line reason when no window can be opened (no display, no OpenGL 3.3,
  // the font missing).
  static std::unique_ptr<SdlDevice> Create(const SdlOptions& options, std::string& whyNot);
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  bool BeginFrame(FrameInput& input) override;
  void Present(const Frame& frame) override;
  bool WantsFrame(bool onlyAmbientMotion) override;
  // The game's screen: the part of the window it is drawn in (the 9:16 middle of a wider one).
  glm::ivec2 ScreenSize() const override;
  // Draws the frame and writes the window as a PNG (the automation's screenshot step).
  bool Screenshot(const Frame& frame, const std::string& path) override;
  const NoticeToast* notice() const override { return toast_.get(); }

  // A script's pointer events join the player's at the next frame.
  void InjectPointer(const PointerEvent& event) override { injected_.push_back(event); }
  void InjectKey(const KeyEvent& event) override { injectedKeys_.push_back(event); }
  void RequestStop() override { quit_ = true; }
  // A page is not closed by its game: the browser build takes back a script's quit.
  void CancelStop() { quit_ = false; }
  // While a script plays, every frame advances the game by exactly this step, however long
  // it took to draw, so that the script replays the same game as on the headless device.
  float step() const override { return FIXED_STEP; }
  void SetFixedStep(bool fixed) { pacer_.fixedStep = fixed; }

  // Clipboard, URL opener and notices shown in this window's frames; for SystemServices::Set.
  std::shared_ptr<SystemServices> CreateSystemServices();

  void SetFullscreen(bool fullscreen) { window_->SetFullscreen(fullscreen); }
  // Where F12 writes its pictures (the current folder until set), and who hears of each one
  // written, with its file.
  void SetScreenshotFolder(std::string folder) { screenshotFolder_ = std::move(folder); }
  void SetScreenshotListener(std::function<void(const std::string& file)> listener) {
    onScreenshot_ = std::move(listener);
  }
  // The window's last size and place out of full screen, and whether it is in full screen now:
  // what the next run opens with.
  WindowPlacement placement() const { return window_->placement(); }
  // The usable part of every display (without panels and docks), in window points.
  static std::vector<DesktopRect> Displays() { return SdlWindow::Displays(); }
  bool fullscreen() const { return window_->fullscreen(); }
  // Frames per second at most; 0 runs as fast as the machine allows (benchmarks).
  void SetFrameCap(int framesPerSecond) { pacer_.SetFrameCap(framesPerSecond); }
  // The time the last frame took to make, without the wait for the frame cap.
  double lastFrameWorkSeconds() const { return pacer_.lastFrameWorkSeconds(); }
  // Measures the next `frames` frames (after a short warm-up) and then ends the run with the
  // report line, as the reportFrames option does from the first frame.
  void StartFrameReport(int frames);
  // With reportFrames set: the report so far (null otherwise).
  const FrameReport* frameReport() const { return pacer_.report(); }
  // How frames are drawn: chosen once the window is open, by RenderPolicyProbe from what its
  // context is found to be. A test or a benchmark may set another one, to compare.
  const RenderPolicy& renderPolicy() const;
  void SetRenderPolicy(const RenderPolicy& policy);
  // Off: every frame is drawn, also while all that moves is the scene's ambient life.
  bool useAmbientFrameRate = true;
  // Frames run, and frames drawn, since the window opened.
  std::int64_t framesRun() const { return pacer_.framesRun(); }
  std::int64_t framesDrawn() const;
  // Whether the window was found to keep its last frame after showing it, so that a frame may
  // be drawn again only where it changed.
  bool windowKeepsFrames() const { return renderPolicy().windowKeepsFrames; }
  // The share of the window the last frame drew, 0 to 1.
  float lastDrawnFraction() const;
  GlRenderer& renderer();
  UiRenderer& uiRenderer();
  const std::string& glRendererName() const { return glName_; }

 private:
  SdlDevice(std::unique_ptr<SdlWindow> window, std::unique_ptr<FrameDrawer> drawer,
            const SdlOptions& options);

  void Draw(const Frame& frame);
  void PrintFinishedReport();
  std::string NextScreenshotName() const;

  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<FrameDrawer> drawer_;
  FramePacer pacer_;
  std::shared_ptr<NoticeToast> toast_;
  std::string glName_;
  bool quit_ = false;
  bool drawsNothing_ = false;  // this frame: no picture at all (the window is an icon)
  std::vector<PointerEvent> injected_;
  std::vector<KeyEvent> injectedKeys_;
  std::string screenshotFolder_;
  std::function<void(const std::string& file)> onScreenshot_;
};

}  // namespace liftload
