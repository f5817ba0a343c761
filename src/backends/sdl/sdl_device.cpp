/*
 * Runs one frame of the desktop game at a time by passing work between the window, the pacer and
 * the drawer. BeginFrame gathers time and input, WantsFrame decides whether a picture is needed,
 * and Present draws, captures and swaps according to that decision. The stop flag quit_ is shared
 * by window events, scripts and the finished frame report, and BeginFrame turns it into its return
 * value. Captures read the picture after drawing and before the swap.
 */
#include "backends/sdl/sdl_device.h"

#include <fmt/format.h>

#include <cstring>
#include <filesystem>
#include <iostream>

#include "backends/gl/gl_api.h"
#include "backends/gl/gl_loader.h"
#include "backends/gl/gl_renderer.h"
#include "backends/gl/render_policy_probe.h"
#include "backends/sdl/frame_drawer.h"
#include "backends/sdl/screenshot_folder.h"
#include "backends/sdl/sdl_system_services.h"

namespace liftload {

// The order matters: the loader's SDL_GL_GetProcAddress needs the window's context, the drawer
// needs the loaded functions, and the probe needs the finished device for its renderer and screen
// size. On failure whatever was already made is released by its unique_ptr.
std::unique_ptr<SdlDevice> SdlDevice::Create(const SdlOptions& options, std::string& whyNot) {
  std::unique_ptr<SdlWindow> window = SdlWindow::Open(options, whyNot);
  if (!window) {
    return nullptr;
  }
  GlLoader::Use(&SDL_GL_GetProcAddress);
  std::unique_ptr<FrameDrawer> drawer = FrameDrawer::Create(whyNot);
  if (!drawer) {
    return nullptr;
  }
  std::unique_ptr<SdlDevice> device(new SdlDevice(std::move(window), std::move(drawer), options));
  const char* driver = SDL_GetCurrentVideoDriver();
  // The local window was moved from above, so the probe's swap has to go through the device's own.
  SdlWindow& opened = *device->window_;
  device->SetRenderPolicy(RenderPolicyProbe::Choose(
      [&opened] { opened.Swap(); }, device->ScreenSize(), device->renderer().emptyBackground,
      driver != nullptr && std::strcmp(driver, "x11") == 0));
  return device;
}

SdlDevice::SdlDevice(std::unique_ptr<SdlWindow> window, std::unique_ptr<FrameDrawer> drawer,
                     const SdlOptions& options)
    : window_(std::move(window)),
      drawer_(std::move(drawer)),
      pacer_(options.frameCap, options.reportFrames),
      toast_(std::make_shared<NoticeToast>()) {
  // A frame report times the work of a frame, so the swap must not wait for the display; the
  // frame cap covers neither.
  SdlWindow::SetSwapWaits(options.vsync && options.reportFrames <= 0);
  // glGetString may return null, which a std::string must not be built from.
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  glName_ = name != nullptr ? name : "";
}

// The drawer's GL objects go while the window's context is still current.
SdlDevice::~SdlDevice() {
  drawer_.reset();
  window_.reset();
}

std::shared_ptr<SystemServices> SdlDevice::CreateSystemServices() {
  // The toast is shared, so a notice raised through the services is the one BeginFrame advances
  // here.
  return std::make_shared<SdlSystemServices>(toast_);
}

glm::ivec2 SdlDevice::ScreenSize() const {
  return window_->gameArea().size;
}

const RenderPolicy& SdlDevice::renderPolicy() const {
  return drawer_->policy();
}

void SdlDevice::SetRenderPolicy(const RenderPolicy& policy) {
  drawer_->SetPolicy(policy);
}

std::int64_t SdlDevice::framesDrawn() const {
  return drawer_->framesDrawn();
}

float SdlDevice::lastDrawnFraction() const {
  return drawer_->lastDrawnFraction();
}

GlRenderer& SdlDevice::renderer() {
  return drawer_->renderer();
}

UiRenderer& SdlDevice::uiRenderer() {
  return drawer_->ui();
}

// False ends the run. The pacer goes first because the report check and the first-frame test below
// both read its state.
bool SdlDevice::BeginFrame(FrameInput& input) {
  input.deltaTime = pacer_.BeginFrame();
  PrintFinishedReport();
  if (pacer_.framesRun() == 1) {
    // The window shows the game from its first frame: there is no splash screen to wait for.
    input.app.push_back(AppEvent::SplashFinished);
  }
  // PollEvents stands on the left of || so that events are still read once quit_ is set; the other
  // way round it would be skipped.
  quit_ = window_->PollEvents(input) || quit_;
  input.pointer.insert(input.pointer.end(), injected_.begin(), injected_.end());
  injected_.clear();
  input.keys.insert(input.keys.end(), injectedKeys_.begin(), injectedKeys_.end());
  injectedKeys_.clear();
  // Asked after the injected events have joined, so a script's input counts like the player's.
  pacer_.NoteInput(!input.pointer.empty() || !input.keys.empty() || !input.app.empty());
  toast_->Advance(input.deltaTime);
  return !quit_;
}

void SdlDevice::StartFrameReport(int frames) {
  // With the swap waiting for a 60 Hz display, a frame of 3 ms work could be timed as nearly 17
  // ms.
  SdlWindow::SetSwapWaits(false);
  pacer_.StartReport(frames);
}

void SdlDevice::PrintFinishedReport() {
  if (quit_ || !pacer_.report() || !pacer_.report()->complete()) {
    return;
  }
  glm::ivec2 size = ScreenSize();
  if (auto line =
          pacer_.TakeFinishedReport(fmt::format("at {}x{} on {}", size.x, size.y, glName_))) {
    std::cout << *line << std::endl;
    // BeginFrame calls this before it works out its result, so the run ends in the same frame that
    // prints the line.
    quit_ = true;
  }
}

// Call this before Present, which relies on drawsNothing_ and the pacer's choice. A running report
// or a requested screenshot gets its picture even when the window is an icon, and also rules out
// thinning. Thinning further needs a window that still holds its last picture and no visible
// notice.
bool SdlDevice::WantsFrame(bool onlyAmbientMotion) {
  bool asked = pacer_.report() != nullptr || window_->screenshotRequested();
  drawsNothing_ = window_->iconified() && !asked;
  if (drawsNothing_) {
    return false;
  }
  bool mayThin = useAmbientFrameRate && !asked && window_->holdsLastPicture() && !toast_->visible();
  return pacer_.WantsFrame(onlyAmbientMotion, mayThin);
}

void SdlDevice::Present(const Frame& frame) {
  if (drawsNothing_ || pacer_.leavesFrameOut()) {
    return;
  }
  Draw(frame);
  // Captured between Draw and the swap, while the new picture is still in the back buffer. The
  // listener hears only of files that were written.
  if (window_->TakeScreenshotRequest()) {
    std::string path = NextScreenshotName();
    if (FrameDrawer::Capture(path, window_->DrawableSize())) {
      std::cout << "screenshot: " << path << std::endl;
      if (onScreenshot_) {
        onScreenshot_(path);
      }
    }
  }
  drawer_->Show([this] { window_->Swap(); });
}

void SdlDevice::Draw(const Frame& frame) {
  SdlWindow::GameArea area = window_->gameArea();
  drawer_->Draw(frame, window_->DrawableSize(), area.size, area.glOrigin,
                window_->holdsLastPicture());
  // Noted after drawing, so the holdsLastPicture answer passed above is given before this frame
  // counts as drawn.
  window_->NoteDrawn();
}

// The back buffer holds nothing reliable after a swap, so the frame is drawn again.
bool SdlDevice::Screenshot(const Frame& frame, const std::string& path) {
  // Draws whatever WantsFrame decided, and does not swap, so this picture is not shown by the
  // call.
  Draw(frame);
  return FrameDrawer::Capture(path, window_->DrawableSize());
}

// Gaps are filled first: with files 1 and 3 present the next is 2. An empty folder means the
// current one.
std::string SdlDevice::NextScreenshotName() const {
  return ScreenshotFolder::NextFile(screenshotFolder_);
}

}  // namespace liftload
