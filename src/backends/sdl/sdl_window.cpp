#include "backends/sdl/sdl_window.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "backends/gl/render_policy_probe.h"

namespace liftload {

namespace {

constexpr int AUTO_MSAA_SAMPLES = 4;  // on a hardware renderer, when none is asked for

void RequestContext(int samples) {
#ifdef __EMSCRIPTEN__
  // WebGL 2: OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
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
  opened.remembered = options.remembered->FitTo(SdlWindow::Displays());
  opened.windowWidth = opened.remembered->rect.width;
  opened.windowHeight = opened.remembered->rect.height;
  opened.fullscreen = options.fullscreen || opened.remembered->fullscreen;
  return opened;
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

[[maybe_unused]] bool HasEnvironment(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr && value[0] != '\0';
}

}  // namespace

std::vector<DesktopRect> SdlWindow::Displays() {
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

std::unique_ptr<SdlWindow> SdlWindow::Open(const SdlOptions& asked, std::string& whyNot) {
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
    if (open(0) && RenderPolicyProbe::AffordsMultisampling() && !open(AUTO_MSAA_SAMPLES)) {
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
  return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(window), std::move(context), options));
}

SdlWindow::SdlWindow(SdlWindowPtr window, GlContextPtr context, const SdlOptions& options)
    : window_(std::move(window)), context_(std::move(context)), fullscreen_(options.fullscreen) {
  SDL_GL_MakeCurrent(window_.get(), context_.get());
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
}

SdlWindow::~SdlWindow() {
  context_.reset();
  window_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::SetSwapWaits(bool waits) {
  // Adaptive vsync where the driver has it, plain vsync else.
  if (!waits || SDL_GL_SetSwapInterval(-1) != 0) {
    SDL_GL_SetSwapInterval(waits ? 1 : 0);
  }
}

void SdlWindow::Swap() {
  SDL_GL_SwapWindow(window_.get());
}

void SdlWindow::RememberWindowedRect() {
  const Uint32 flags = SDL_GetWindowFlags(window_.get());
  if (fullscreen_ || (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP |
                               SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) {
    return;
  }
  SDL_GetWindowPosition(window_.get(), &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_.get(), &windowed_.width, &windowed_.height);
}

glm::ivec2 SdlWindow::DrawableSize() const {
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window_.get(), &width, &height);
  return {std::max(width, 1), std::max(height, 1)};
}

SdlWindow::GameArea SdlWindow::GameAreaOf(glm::ivec2 drawable) {
  return ScreenShape::GameAreaOf(drawable);
}

void SdlWindow::UpdateScale() {
  int pointsWide = 1;
  int pointsHigh = 1;
  SDL_GetWindowSize(window_.get(), &pointsWide, &pointsHigh);
  glm::vec2 drawable = DrawableSize();
  translator_.SetScale(drawable / glm::vec2(std::max(pointsWide, 1), std::max(pointsHigh, 1)),
                       drawable, glm::vec2(GameAreaOf(DrawableSize()).topLeft));
}

bool SdlWindow::PollEvents(FrameInput& input) {
  UpdateScale();
  bool quit = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_KEYDOWN) {
      HandleKey(event.key);
    }
    if (event.type == SDL_WINDOWEVENT) {
      HandleWindowEvent(event.window.event);
    }
    quit = translator_.Translate(event, input) || quit;
  }
  return quit;
}

void SdlWindow::HandleWindowEvent(Uint8 windowEvent) {
  if (windowEvent == SDL_WINDOWEVENT_SIZE_CHANGED) {
    UpdateScale();
  }
  if (windowEvent == SDL_WINDOWEVENT_SIZE_CHANGED || windowEvent == SDL_WINDOWEVENT_MOVED) {
    RememberWindowedRect();
  }
  if (windowEvent == SDL_WINDOWEVENT_SIZE_CHANGED || windowEvent == SDL_WINDOWEVENT_EXPOSED) {
    holdsLastPicture_ = false;
  }
  NoteIconified(windowEvent);
}

bool SdlWindow::TakeScreenshotRequest() {
  bool requested = screenshotRequested_;
  screenshotRequested_ = false;
  return requested;
}

void SdlWindow::HandleKey(const SDL_KeyboardEvent& key) {
  if (key.repeat != 0) {
    return;
  }
  if (key.keysym.sym == SDLK_F11) {
    SetFullscreen(!fullscreen_);
  } else if (key.keysym.sym == SDLK_F12) {
    screenshotRequested_ = true;
  }
}

void SdlWindow::SetFullscreen(bool fullscreen) {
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
  holdsLastPicture_ = false;
  UpdateScale();
}

// A window made an icon shows nothing: the game runs on (its music too) but draws no picture
// until the window is back, and then draws the first one whole.
void SdlWindow::NoteIconified(Uint8 windowEvent) {
  if (windowEvent == SDL_WINDOWEVENT_MINIMIZED) {
    iconified_ = true;
  } else if (windowEvent == SDL_WINDOWEVENT_RESTORED || windowEvent == SDL_WINDOWEVENT_MAXIMIZED ||
             windowEvent == SDL_WINDOWEVENT_SHOWN || windowEvent == SDL_WINDOWEVENT_EXPOSED) {
    if (iconified_) {
      holdsLastPicture_ = false;
    }
    iconified_ = false;
  }
}

}  // namespace liftload
