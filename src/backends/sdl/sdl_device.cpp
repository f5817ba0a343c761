#include "backends/sdl/sdl_device.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <iostream>
#include <vector>

#include "backends/gl/frame_damage.h"
#include "backends/gl/gl_api.h"
#include "backends/gl/gl_loader.h"
#include "backends/gl/gl_renderer.h"
#include "backends/gl/notice_toast.h"
#include "backends/gl/ui_renderer.h"
#include "backends/sdl/font_set.h"
#include "backends/sdl/png_writer.h"
#include "backends/sdl/screenshot_folder.h"
#include "backends/sdl/sdl_system_services.h"
#include "backends/sdl/text_rasterizer.h"
#include "platform/engine.h"

namespace liftload {

namespace {

constexpr double MAX_DELTA_SECONDS = 0.1;  // after a stall the game steps once, not in a leap
constexpr int REPORT_WARM_UP_FRAMES = 5;   // shader compiles and first uploads are not counted
constexpr int SOFTWARE_HEAP_KEPT_BYTES = 64 << 20;
constexpr int AUTO_MSAA_SAMPLES = 4;  // on a hardware renderer, when none is asked for

void RequestContext(int samples) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

SdlWindowPtr OpenWindow(const SdlOptions& options, int samples) {
  RequestContext(samples);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  int width = std::max(options.windowWidth, 1);
  int height = std::max(options.windowHeight, 1);
  SDL_DisplayMode desktop{};
  if (options.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made at the desktop's size from the start: without a window manager (a bare X server)
    // nothing resizes the window to full screen, while SDL already reports the full size.
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
      x = 0;
      y = 0;
      width = desktop.w;
      height = desktop.h;
    }
  }
  if (!options.fullscreen && options.remembered) {
    x = options.remembered->rect.x;
    y = options.remembered->rect.y;
  }
  return SdlWindowPtr(SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags));
}

// The remembered window brought onto today's displays; the options of this run win over it.
SdlOptions WithRememberedWindow(const SdlOptions& options) {
  if (!options.remembered) {
    return options;
  }
  SdlOptions opened = options;
  opened.remembered = options.remembered->FitTo(SdlDevice::Displays());
  opened.windowWidth = opened.remembered->rect.width;
  opened.windowHeight = opened.remembered->rect.height;
  opened.fullscreen = options.fullscreen || opened.remembered->fullscreen;
  return opened;
}

bool IsSoftwareRenderer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name != nullptr ? name : "";
  return renderer.find("llvmpipe") != std::string::npos ||
         renderer.find("softpipe") != std::string::npos ||
         renderer.find("swrast") != std::string::npos;
}

double Seconds(std::uint64_t ticks) {
  return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Without a display SDL falls back to its offscreen driver and opens an invisible window; that
// counts as no display unless SDL_VIDEODRIVER asks for it (tests drawing without a screen).
bool IsInvisibleDriver(const char* driver) {
  const std::string name = driver != nullptr ? driver : "";
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

bool AskedForDriver(const char* driver) {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked != nullptr && driver != nullptr && SDL_strcasecmp(asked, driver) == 0;
}

bool HasEnvironment(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr && value[0] != '\0';
}

}  // namespace

std::vector<DesktopRect> SdlDevice::Displays() {
  std::vector<DesktopRect> displays;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(i, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
      displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    }
  }
  return displays;
}

std::unique_ptr<SdlDevice> SdlDevice::Create(const SdlOptions& asked, std::string& whyNot) {
#if defined(__linux__) && !defined(__ANDROID__)
  // Asked before SDL starts, so that its Wayland probe prints nothing of its own: the player
  // reads one line.
  if (SDL_getenv("SDL_VIDEODRIVER") == nullptr && !HasEnvironment("DISPLAY") &&
      !HasEnvironment("WAYLAND_DISPLAY")) {
    whyNot = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    whyNot = fmt::format("no display ({})", SDL_GetError());
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (IsInvisibleDriver(driver) && !AskedForDriver(driver)) {
    whyNot = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  const SdlOptions options = WithRememberedWindow(asked);
  // A display that refuses multisampling still gets a window. When the choice is left to us,
  // the plain window comes first: which renderer draws is only known once a context exists, and
  // a software one (too slow for multisampling) keeps it, so its driver starts only once; a
  // hardware one is opened again with multisampling.
  SdlWindowPtr window;
  GlContextPtr context;
  auto open = [&](int samples) {
    context.reset();
    window = OpenWindow(options, samples);
    if (window) {
      context.reset(SDL_GL_CreateContext(window.get()));
    }
    return window && context;
  };
  if (options.msaaSamples < 0) {
    if (open(0) && !IsSoftwareRenderer() && !open(AUTO_MSAA_SAMPLES)) {
      open(0);
    }
  } else if (!open(options.msaaSamples) && options.msaaSamples > 0) {
    open(0);
  }
  if (!window || !context) {
    whyNot = fmt::format("no OpenGL 3.3 window ({})", SDL_GetError());
    context.reset();
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  std::unique_ptr<SdlDevice> device(new SdlDevice(std::move(window), std::move(context), options));
  std::vector<std::string> warnings;
  GlLoader::Use(&SDL_GL_GetProcAddress);
  device->renderer_ = GlRenderer::Create(whyNot);
  if (device->renderer_) {
    device->fonts_ = FontSet::Shared(whyNot, warnings);
  }
  if (device->fonts_) {
    device->ui_ = UiRenderer::Create(std::make_unique<TextRasterizer>(*device->fonts_), whyNot);
  }
  for (const std::string& warning : warnings) {
    std::cerr << warning << "\n";
  }
  if (!device->renderer_ || !device->ui_) {
    return nullptr;
  }
  RenderPolicy policy;
  if (IsSoftwareRenderer()) {
    device->UseSoftwareRasteriser(policy);
  }
  device->SetRenderPolicy(policy);
  return device;
}

SdlDevice::SdlDevice(SdlWindowPtr window, GlContextPtr context, const SdlOptions& options)
    : window_(std::move(window)),
      context_(std::move(context)),
      toast_(std::make_shared<NoticeToast>()),
      fullscreen_(options.fullscreen),
      frameCap_(options.frameCap) {
  SDL_GL_MakeCurrent(window_.get(), context_.get());
  // Adaptive vsync where the driver has it, plain vsync else; the frame cap covers neither.
  if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) {
    SDL_GL_SetSwapInterval(1);
  }
  // A frame report times the work of a frame, so the swap must not wait for the display.
  if (!options.vsync || options.reportFrames > 0) {
    SDL_GL_SetSwapInterval(0);
  }
  if (options.reportFrames > 0) {
    report_.emplace(options.reportFrames);
    warmUpFrames_ = REPORT_WARM_UP_FRAMES;
  }
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  glName_ = name != nullptr ? name : "";
  UpdateScale();
  windowed_ = {0, 0, std::max(options.windowWidth, 1), std::max(options.windowHeight, 1)};
  if (options.remembered) {
    windowed_ = options.remembered->rect;
  }
  if (fullscreen_) {
    // Out of full screen it comes back centred on its display.
    SDL_Rect display;
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_.get()), &display) == 0 &&
        !options.remembered) {
      windowed_.x = display.x + (display.w - windowed_.width) / 2;
      windowed_.y = display.y + (display.h - windowed_.height) / 2;
    }
  } else {
    RememberWindowedRect();
  }
  frameStart_ = SDL_GetPerformanceCounter();
}

void SdlDevice::RememberWindowedRect() {
  const Uint32 flags = SDL_GetWindowFlags(window_.get());
  if (fullscreen_ || (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP |
                               SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) {
    return;
  }
  SDL_GetWindowPosition(window_.get(), &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_.get(), &windowed_.width, &windowed_.height);
}

SdlDevice::~SdlDevice() {
  // GL objects go while their context is still current.
  ui_.reset();
  renderer_.reset();
  context_.reset();
  window_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::shared_ptr<SystemServices> SdlDevice::CreateSystemServices() {
  return std::make_shared<SdlSystemServices>(toast_);
}

glm::ivec2 SdlDevice::DrawableSize() const {
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window_.get(), &width, &height);
  return {std::max(width, 1), std::max(height, 1)};
}

SdlDevice::GameArea SdlDevice::GameAreaOf(glm::ivec2 drawable) {
  // The largest 9:16 rectangle of the window, centred: the game's layout is made for a
  // portrait phone, so a wider or taller window shows it scaled with a plain colour around.
  GameArea area;
  area.size = drawable;
  const long wide = static_cast<long>(drawable.y) * GAME_ASPECT_WIDTH;
  const long high = static_cast<long>(drawable.x) * GAME_ASPECT_HEIGHT;
  if (wide < high) {
    area.size.x =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(wide) / GAME_ASPECT_HEIGHT)));
  } else if (high < wide) {
    area.size.y =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(high) / GAME_ASPECT_WIDTH)));
  }
  // Within a pixel of the shape the whole window is the game's.
  if (std::abs(area.size.x - drawable.x) <= 1 && std::abs(area.size.y - drawable.y) <= 1) {
    area.size = drawable;
  }
  area.topLeft = (drawable - area.size) / 2;
  area.glOrigin = {area.topLeft.x, drawable.y - area.size.y - area.topLeft.y};
  return area;
}

glm::ivec2 SdlDevice::ScreenSize() const {
  return GameAreaOf(DrawableSize()).size;
}

void SdlDevice::UpdateScale() {
  int pointsWide = 1;
  int pointsHigh = 1;
  SDL_GetWindowSize(window_.get(), &pointsWide, &pointsHigh);
  glm::vec2 drawable = DrawableSize();
  translator_.SetScale(drawable / glm::vec2(std::max(pointsWide, 1), std::max(pointsHigh, 1)),
                       drawable, glm::vec2(GameAreaOf(DrawableSize()).topLeft));
}

bool SdlDevice::BeginFrame(FrameInput& input) {
  std::uint64_t now = SDL_GetPerformanceCounter();
  RecordFrame(Seconds(now - frameStart_));
  WaitForFrameCap();
  std::uint64_t begin = SDL_GetPerformanceCounter();
  input.deltaTime = static_cast<float>(
      std::min(frames_ == 0 ? 1.0 / 60.0 : Seconds(begin - frameStart_), MAX_DELTA_SECONDS));
  frameStart_ = begin;
  if (fixedStep_) {
    input.deltaTime = FIXED_STEP;
  }
  if (frames_ == 0) {
    // The window shows the game from its first frame: there is no splash screen to wait for.
    input.app.push_back(AppEvent::SplashFinished);
  }
  ++frames_;

  UpdateScale();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_KEYDOWN) {
      HandleKey(event.key);
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      UpdateScale();
    }
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                          event.window.event == SDL_WINDOWEVENT_MOVED)) {
      RememberWindowedRect();
    }
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                          event.window.event == SDL_WINDOWEVENT_EXPOSED)) {
      windowHoldsLastFrame_ = false;
    }
    if (event.type == SDL_WINDOWEVENT) {
      NoteIconified(event.window.event);
    }
    quit_ = translator_.Translate(event, input) || quit_;
  }
  input.pointer.insert(input.pointer.end(), injected_.begin(), injected_.end());
  injected_.clear();
  input.keys.insert(input.keys.end(), injectedKeys_.begin(), injectedKeys_.end());
  injectedKeys_.clear();
  framesWithoutInput_ = input.pointer.empty() && input.keys.empty() && input.app.empty()
                            ? std::min(framesWithoutInput_ + 1, AMBIENT_QUIET_FRAMES)
                            : 0;
  toast_->Advance(input.deltaTime);
  return !quit_;
}

void SdlDevice::StartFrameReport(int frames) {
  SDL_GL_SetSwapInterval(0);
  report_.emplace(frames);
  warmUpFrames_ = REPORT_WARM_UP_FRAMES;
}

void SdlDevice::RecordFrame(double workSeconds) {
  lastWork_ = workSeconds;
  if (!report_ || frames_ == 0) {
    return;
  }
  if (warmUpFrames_ > 0) {
    --warmUpFrames_;
    reportCpuStart_ = std::clock();
    return;
  }
  if (!report_->Add(workSeconds) && report_->complete() && !quit_) {
    glm::ivec2 size = ScreenSize();
    // Processor time of all the process's threads (the rasteriser's too): on a machine with
    // fewer cores than threads, this is what decides the frame rate.
    double cpuSeconds = static_cast<double>(std::clock() - reportCpuStart_) / CLOCKS_PER_SEC;
    std::cout << report_->Line(fmt::format("at {}x{} on {}", size.x, size.y, glName_))
              << fmt::format(", processor {:.2f} ms a frame",
                             cpuSeconds * 1000.0 / report_->count())
              << std::endl;
    quit_ = true;
  }
}

void SdlDevice::WaitForFrameCap() {
  if (frameCap_ <= 0) {
    return;
  }
  double budget = 1.0 / frameCap_;
  double spent = Seconds(SDL_GetPerformanceCounter() - frameStart_);
  if (spent < budget) {
    SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  }
}

void SdlDevice::HandleKey(const SDL_KeyboardEvent& key) {
  if (key.repeat != 0) {
    return;
  }
  if (key.keysym.sym == SDLK_F11) {
    SetFullscreen(!fullscreen_);
  } else if (key.keysym.sym == SDLK_F12) {
    screenshotRequested_ = true;
  }
}

void SdlDevice::SetFullscreen(bool fullscreen) {
  // Without a window manager the window keeps its size through the change, though SDL reports
  // the new one: the size is set by hand as well, and the windowed place restored on the way
  // back.
  SDL_DisplayMode desktop{};
  if (fullscreen && !fullscreen_) {
    RememberWindowedRect();
  }
  if (SDL_SetWindowFullscreen(window_.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    fullscreen_ = fullscreen;
    if (fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
      SDL_SetWindowPosition(window_.get(), 0, 0);
      SDL_SetWindowSize(window_.get(), desktop.w, desktop.h);
    } else if (!fullscreen && windowed_.width > 0) {
      // Whole on a display: a window first opened in full screen never had a place of its own.
      windowed_ = WindowPlacement{windowed_, false}.FitTo(Displays()).rect;
      SDL_SetWindowSize(window_.get(), windowed_.width, windowed_.height);
      SDL_SetWindowPosition(window_.get(), windowed_.x, windowed_.y);
    }
  }
  windowHoldsLastFrame_ = false;
  UpdateScale();
}

void SdlDevice::Draw(const Frame& frame) {
  GameArea area = GameAreaOf(DrawableSize());
  glm::ivec2 size = area.size;
  // A letterboxed frame is drawn whole: the parts and copies are made for the whole window.
  bool letterboxed = area.size != DrawableSize();
  bool overLastFrame = policy_.partialFrames && !letterboxed && policy_.windowKeepsFrames &&
                       windowHoldsLastFrame_ && size == lastDrawnSize_;
  FrameDamage damage(size, overLastFrame, area.glOrigin);
  ui_->Prepare(frame, size, *toast_, damage);
  renderer_->Render(frame, size, damage);
  ui_->Draw(damage);
  lastDrawnSize_ = size;
  lastDrawnFraction_ = damage.drawnFraction();
  lastDamage_ = damage.whole() || letterboxed ? std::nullopt : std::optional(damage.rects());
  ++drawsSinceShown_;
  ++framesDrawn_;
  windowHoldsLastFrame_ = true;
}

void SdlDevice::SetRenderPolicy(const RenderPolicy& policy) {
  policy_ = policy;
  renderer_->SetPolicy(policy);
  ui_->SetPolicy(policy);
}

void SdlDevice::UseSoftwareRasteriser(RenderPolicy& policy) {
#ifdef __GLIBC__
  // The rasteriser allocates and frees its bins of every frame; glibc would hand the top of the
  // heap back to the system each time and fault it in again, hundreds of pages a frame.
  mallopt(M_TRIM_THRESHOLD, SOFTWARE_HEAP_KEPT_BYTES);
#endif
  policy.cache = FrameCacheKind::Software;
  // Only a software rasteriser is trusted with drawing in parts: it reads the window back
  // cheaply, and its back buffer is memory it copies to the screen and keeps.
  policy.windowKeepsFrames = ProbeKeptBackBuffer();
  const char* driver = SDL_GetCurrentVideoDriver();
  policy.x11Window = driver != nullptr && std::strcmp(driver, "x11") == 0;
  policy.windowKeepsDepth = policy.windowKeepsFrames && ProbeKeptDepth();
}

// Two frames of slightly different clears, each shown and then read back from the back
// buffer: a driver that keeps it gives back each frame; one that hands out another buffer
// after a swap gives back an older frame or nothing defined.
bool SdlDevice::ProbeKeptBackBuffer() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, std::max(ScreenSize().x, 1), std::max(ScreenSize().y, 1));
  glm::ivec3 shade = glm::ivec3(glm::round(glm::vec3(renderer_->emptyBackground) * 255.0f));
  for (int frame = 0; frame < 2; ++frame) {
    glm::ivec3 expected = glm::clamp(shade - glm::ivec3(frame, 0, 0), 0, 255);
    glm::vec3 color = glm::vec3(expected) / 255.0f;
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window_.get());
    std::uint8_t pixel[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    if (glm::ivec3(pixel[0], pixel[1], pixel[2]) != expected) {
      return false;
    }
  }
  return true;
}

// Two frames whose depth is cleared to different values, each shown, then read back: a window
// that keeps its depth between frames gives back each one. (A dialect that cannot read depth
// back says no.)
bool SdlDevice::ProbeKeptDepth() {
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  for (float depth : {0.25f, 0.75f}) {
    glClearDepth(depth);
    glClear(GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window_.get());
    float kept = -1.0f;
    glReadPixels(0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &kept);
    if (glGetError() != GL_NO_ERROR || std::abs(kept - depth) > 1e-3f) {
      glClearDepth(1.0f);
      return false;
    }
  }
  glClearDepth(1.0f);
  return true;
}

// A window made an icon shows nothing: the game runs on (its music too) but draws no picture
// until the window is back, and then draws the first one whole.
void SdlDevice::NoteIconified(Uint8 windowEvent) {
  if (windowEvent == SDL_WINDOWEVENT_MINIMIZED) {
    iconified_ = true;
  } else if (windowEvent == SDL_WINDOWEVENT_RESTORED || windowEvent == SDL_WINDOWEVENT_MAXIMIZED ||
             windowEvent == SDL_WINDOWEVENT_SHOWN || windowEvent == SDL_WINDOWEVENT_EXPOSED) {
    if (iconified_) {
      windowHoldsLastFrame_ = false;
    }
    iconified_ = false;
  }
}

// While all the screen shows moving is the scene's ambient life (the people of the building
// behind the still title) and the player has left the game alone for a moment, every other
// frame is left out: 30 pictures a second keep those small walkers smooth and halve what the
// rasteriser draws. The game itself still runs every frame; the next picture drawn catches up
// with everything that changed since the last one.
bool SdlDevice::WantsFrame(bool onlyAmbientMotion) {
  drawsNothing_ = iconified_ && !report_ && !screenshotRequested_;
  if (drawsNothing_) {
    return false;
  }
  bool ambient = useAmbientFrameRate && !report_ && !screenshotRequested_ &&
                 windowHoldsLastFrame_ && framesWithoutInput_ >= AMBIENT_QUIET_FRAMES &&
                 !toast_->visible() && onlyAmbientMotion;
  framesLeftOut_ = ambient && framesLeftOut_ < AMBIENT_FRAMES_LEFT_OUT ? framesLeftOut_ + 1 : 0;
  return framesLeftOut_ == 0;
}

void SdlDevice::Present(const Frame& frame) {
  if (drawsNothing_ || framesLeftOut_ > 0) {
    return;
  }
  Draw(frame);
  if (screenshotRequested_) {
    screenshotRequested_ = false;
    std::string path = NextScreenshotName();
    if (Capture(path)) {
      std::cout << "screenshot: " << path << std::endl;
      if (onScreenshot_) {
        onScreenshot_(path);
      }
    }
  }
  Show();
}

// A frame drawn in parts is shown in those parts, where the window can; what did not change
// is on the screen already. After a frame drawn but not shown (a screenshot's), the parts of
// the last one would not tell all that changed on the screen.
void SdlDevice::Show() {
  bool shown =
      lastDamage_ && drawsSinceShown_ == 1 && renderer_->frameCache().ShowInParts(*lastDamage_);
  if (!shown) {
    SDL_GL_SwapWindow(window_.get());
  }
  drawsSinceShown_ = 0;
}

bool SdlDevice::Screenshot(const std::string& path) {
  // The back buffer holds nothing reliable after a swap, so the scene is described and drawn
  // again.
  if (Engine* engine = Engine::Current()) {
    Draw(engine->BuildFrame());
  }
  return Capture(path);
}

bool SdlDevice::Capture(const std::string& path) {
  // The whole window, with what is around a letterboxed game.
  glm::ivec2 size = DrawableSize();
  std::vector<std::uint8_t> pixels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  PngWriter::FlipRows(pixels, size.x, size.y);
  // The window is opaque whatever the blending left in the alpha channel.
  for (size_t i = 3; i < pixels.size(); i += 4) {
    pixels[i] = 255;
  }
  if (!PngWriter::Write(path, size.x, size.y, pixels)) {
    std::cerr << "screenshot: cannot write " << path << "\n";
    return false;
  }
  return true;
}

std::string SdlDevice::NextScreenshotName() const {
  return ScreenshotFolder::NextFile(screenshotFolder_);
}

}  // namespace liftload
