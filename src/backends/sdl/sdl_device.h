#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/gl/render_policy.h"
#include "backends/sdl/frame_report.h"
#include "backends/sdl/sdl_event_translator.h"
#include "backends/sdl/sdl_handles.h"
#include "backends/sdl/sdl_options.h"
#include "platform/device.h"

namespace liftload {

class FontSet;
class GlRenderer;
class NoticeToast;
class SystemServices;
class UiRenderer;

// The desktop front end: an SDL2 window with an OpenGL 3.3 core context. Each frame it hands
// the engine the time since the last frame and the pointer (left mouse button or first finger,
// in drawable pixels), draws the scene and the UI canvases, and waits out the rest of the
// frame when the frame cap is reached early. F11 toggles fullscreen, F12 writes a screenshot
// into the working directory.
class SdlDevice : public Device {
 public:
  static constexpr float FIXED_STEP = 1.0f / 60.0f;
  static constexpr int GAME_ASPECT_WIDTH = 9;
  static constexpr int GAME_ASPECT_HEIGHT = 16;
  // Frames without any input before ambient motion is shown at half the rate: a second, so
  // that what a tap or a key sets moving is shown in full.
  static constexpr int AMBIENT_QUIET_FRAMES = 60;
  // Frames left out after each one drawn while the motion is ambient: 30 pictures a second.
  static constexpr int AMBIENT_FRAMES_LEFT_OUT = 1;

  // The part of the window the game is drawn in, in drawable pixels.
  struct GameArea {
    glm::ivec2 size{1};
    glm::ivec2 topLeft{0};   // from the window's top-left corner (pointer positions)
    glm::ivec2 glOrigin{0};  // from its lower-left corner (GL viewports)
  };
  static GameArea GameAreaOf(glm::ivec2 drawable);

  // nullptr with a one-line reason when no window can be opened (no display, no OpenGL 3.3,
  // the font missing).
  static std::unique_ptr<SdlDevice> Create(const SdlOptions& options, std::string& whyNot);
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  bool BeginFrame(FrameInput& input) override;
  void Present(const Frame& frame) override;
  bool WantsFrame(bool onlyAmbientMotion) override;
  // The game's screen: the 9:16 part of the window it is drawn in.
  glm::ivec2 ScreenSize() const override;
  // Draws the current scene and writes it as a PNG (the automation's screenshot step).
  bool Screenshot(const std::string& path) override;

  // A script's pointer events join the player's at the next frame.
  void InjectPointer(const PointerEvent& event) override { injected_.push_back(event); }
  void InjectKey(const KeyEvent& event) override { injectedKeys_.push_back(event); }
  void RequestStop() override { quit_ = true; }
  // While a script plays, every frame advances the game by exactly this step, however long
  // it took to draw, so that the script replays the same game as on the headless device.
  float step() const override { return FIXED_STEP; }
  void SetFixedStep(bool fixed) { fixedStep_ = fixed; }

  // Clipboard, URL opener and notices drawn as a toast in this window; for SystemServices::Set.
  std::shared_ptr<SystemServices> CreateSystemServices();

  void SetFullscreen(bool fullscreen);
  // Where F12 writes its pictures (the current folder until set), and who hears of each one
  // written, with its file.
  void SetScreenshotFolder(std::string folder) { screenshotFolder_ = std::move(folder); }
  void SetScreenshotListener(std::function<void(const std::string& file)> listener) {
    onScreenshot_ = std::move(listener);
  }
  // The window's last size and place out of full screen, and whether it is in full screen now:
  // what the next run opens with.
  WindowPlacement placement() const { return {windowed_, fullscreen_}; }
  // The usable part of every display (without panels and docks), in window points.
  static std::vector<DesktopRect> Displays();
  bool fullscreen() const { return fullscreen_; }
  // Frames per second at most; 0 runs as fast as the machine allows (benchmarks).
  void SetFrameCap(int framesPerSecond) { frameCap_ = framesPerSecond; }
  // The time the last frame took to make, without the wait for the frame cap.
  double lastFrameWorkSeconds() const { return lastWork_; }
  // Measures the next `frames` frames (after a short warm-up) and then ends the run with the
  // report line, as the reportFrames option does from the first frame.
  void StartFrameReport(int frames);
  // With reportFrames set: the report so far (null otherwise).
  const FrameReport* frameReport() const { return report_ ? &*report_ : nullptr; }
  // How frames are drawn: chosen once the window is open, from what its context is found to be
  // (a software rasteriser gets the software frame cache; the probes of kept frames and depth
  // fill in the rest). A test or a benchmark may set another one, to compare.
  const RenderPolicy& renderPolicy() const { return policy_; }
  void SetRenderPolicy(const RenderPolicy& policy);
  // Off: every frame is drawn, also while all that moves is the scene's ambient life.
  bool useAmbientFrameRate = true;
  // Frames run, and frames drawn, since the window opened.
  std::int64_t framesRun() const { return frames_; }
  std::int64_t framesDrawn() const { return framesDrawn_; }
  // Whether the window was found to keep its last frame after showing it, so that a frame may
  // be drawn again only where it changed.
  bool windowKeepsFrames() const { return policy_.windowKeepsFrames; }
  // The share of the window the last frame drew, 0 to 1.
  float lastDrawnFraction() const { return lastDrawnFraction_; }
  GlRenderer& renderer() { return *renderer_; }
  UiRenderer& uiRenderer() { return *ui_; }
  const std::string& glRendererName() const { return glName_; }

 private:
  SdlDevice(SdlWindowPtr window, GlContextPtr context, const SdlOptions& options);

  void Draw(const Frame& frame);
  glm::ivec2 DrawableSize() const;
  void UseSoftwareRasteriser(RenderPolicy& policy);
  void Show();
  bool ProbeKeptBackBuffer();
  bool ProbeKeptDepth();
  bool Capture(const std::string& path);
  void HandleKey(const SDL_KeyboardEvent& key);
  void NoteIconified(Uint8 windowEvent);
  void RememberWindowedRect();
  void UpdateScale();
  void WaitForFrameCap();
  void RecordFrame(double workSeconds);
  std::string NextScreenshotName() const;

  SdlWindowPtr window_;
  GlContextPtr context_;
  std::unique_ptr<GlRenderer> renderer_;
  std::shared_ptr<FontSet> fonts_;  // before ui_, whose texts are drawn with them
  std::unique_ptr<UiRenderer> ui_;
  std::shared_ptr<NoticeToast> toast_;
  SdlEventTranslator translator_;
  std::optional<FrameReport> report_;
  std::string glName_;
  bool fullscreen_ = false;
  DesktopRect windowed_;
  int frameCap_ = 60;
  int warmUpFrames_ = 0;
  std::clock_t reportCpuStart_ = 0;  // the process's processor time when the report began
  bool screenshotRequested_ = false;
  std::string screenshotFolder_;
  std::function<void(const std::string& file)> onScreenshot_;
  bool quit_ = false;
  bool fixedStep_ = false;
  std::vector<PointerEvent> injected_;
  std::vector<KeyEvent> injectedKeys_;
  std::uint64_t frameStart_ = 0;  // performance counter when the current frame began
  double lastWork_ = 0.0;
  std::int64_t frames_ = 0;
  RenderPolicy policy_;
  std::int64_t framesDrawn_ = 0;
  int framesWithoutInput_ = 0;
  int framesLeftOut_ = 0;                              // in a row, since the last one drawn
  std::optional<std::vector<glm::ivec4>> lastDamage_;  // of the last Draw; none: drawn whole
  int drawsSinceShown_ = 0;
  bool iconified_ = false;             // the window is an icon: nothing of it shows
  bool drawsNothing_ = false;          // this frame: no picture at all
  bool windowHoldsLastFrame_ = false;  // nothing since the last Draw spoiled the window
  glm::ivec2 lastDrawnSize_{0};
  float lastDrawnFraction_ = 1.0f;
};

}  // namespace liftload
