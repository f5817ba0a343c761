// The desktop device in a real window: skipped where SDL cannot open one (run under xvfb-run).
#include "backends/sdl/sdl_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backends/gl/gl_renderer.h"
#include "backends/gl/shader_program.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/temp_dir.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "png_reader.h"
#include "test_window.h"

namespace liftload {
namespace {

// Each channel difference matters to the checks below: background and button share the same red
// but differ by 0.3 in green and in blue, so a sampled pixel can be told apart as one or the
// other.
constexpr glm::vec4 BACKGROUND{0.20f, 0.40f, 0.60f, 1.0f};
constexpr glm::vec4 BUTTON{0.20f, 0.70f, 0.30f, 1.0f};
constexpr glm::vec4 BOX{0.90f, 0.20f, 0.20f, 1.0f};

// Compares red, green and blue and leaves alpha out. The callers pass 0.02, which is about 5 steps
// of an 8-bit channel (0.02 * 255 = 5.1), enough for rounding but not for a different colour.
void ExpectColorNear(const glm::vec4& actual, const glm::vec4& expected, float tolerance) {
  for (int channel = 0; channel < 3; ++channel) {
    EXPECT_NEAR(actual[channel], expected[channel], tolerance) << "channel " << channel;
  }
}

// A window with a camera looking at a red box, and a canvas with one green rounded button.
// Without a display the window is drawn by SDL's offscreen driver.
class SdlDeviceTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest leave out the test body but still run TearDown, which
  // copes because resetting an empty engine_ does nothing.
  void SetUp() override {
    window_ = std::make_unique<testing::TestWindow>(270, 480);
    device_ = window_->device();
    if (device_ == nullptr) {
      FAIL() << "no window here: " << window_->whyNot();
    }
    engine_ = std::make_unique<Engine>(*device_);
    BuildScene(engine_->scene());
  }

  // The engine was built on a reference to the window's device, so it has to go before the window
  // does.
  void TearDown() override {
    engine_.reset();
    window_.reset();
  }

  // Fills the scene that the picture tests sample at fixed pixels, so moving the camera, the box
  // or the button here means checking those coordinates too. image_ and button_ point at
  // components inside the engine's scene and are valid only until TearDown resets the engine.
  void BuildScene(Scene& scene) {
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().localPosition = {0.0f, 0.0f, -6.0f};
    cameraObject.AddComponent<Camera>().backgroundColor = BACKGROUND;
    GameObject& box = scene.CreateObject("Box");
    box.AddComponent<MeshRenderer>(std::make_shared<const Mesh>(Mesh::Box({2, 2, 2})), BOX);

    scene.CreateObject("EventSystem").AddComponent<EventSystem>();
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& button = scene.CreateObject("Button", &canvas);
    RectTransform::Of(button).Place({0.5f, 0.15f}, {480, 200});
    image_ = &button.AddComponent<Image>();
    image_->color = BUTTON;
    image_->cornerRadius = 60;
    image_->shadow = UiShadow{};
    button_ = &button.AddComponent<Button>();
    // The listener holds the fixture itself, which outlives it because the engine is reset in
    // TearDown.
    button_->onClick.AddListener([this] { ++clicks_; });
    GameObject& label = scene.CreateObject("Text", &button);
    RectTransform::Of(label).Stretch();
    Text& text = label.AddComponent<Text>();
    text.text = "START スタート";
    text.fontSize = 56;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};
  }

  // Draws the frame built from the scene as it stands, without a Step, so a test steps first to
  // have its input or changes take effect. A second shot overwrites the same file. The check is an
  // EXPECT because an ASSERT cannot be used in a function that returns a value.
  testing::PngImage Shot() {
    std::string path = dir_.File("shot.png");
    EXPECT_TRUE(device_->Screenshot(engine_->BuildFrame(), path));
    return testing::PngImage::Read(path);
  }

  // Gives a point in window pixels, used both for mouse events and for reading the screenshot. It
  // goes 15% down from the top edge: a rectangle at y 100 with height 100 gives y 115. The tap
  // tests ask for it before any Step, so the layout must be available by then.
  glm::ivec2 ButtonPoint() const {
    Rect rect = RectTransform::Of(image_->gameObject()).ScreenRect();
    // Above the label, so that the button's own colour shows.
    return {static_cast<int>(rect.center().x), static_cast<int>(rect.y + rect.height * 0.15f)};
  }

  // Queues a left button event for the next Step to pick up; SDL copies the event, so the local
  // one may go out of scope. Down and up events use the same union member, so type alone tells
  // them apart.
  void PushMouse(Uint32 type, glm::ivec2 at) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = at.x;
    event.button.y = at.y;
    SDL_PushEvent(&event);
  }

  testing::TempDir dir_;
  std::unique_ptr<testing::TestWindow> window_;
  // Borrowed from window_, and null when no window could be opened.
  SdlDevice* device_ = nullptr;
  std::unique_ptr<Engine> engine_;
  Image* image_ = nullptr;
  Button* button_ = nullptr;
  int clicks_ = 0;
};

TEST_F(SdlDeviceTest, ScreenIsTheDrawableInPixels) {
  EXPECT_EQ(device_->ScreenSize(), glm::ivec2(270, 480));
  EXPECT_EQ(engine_->screenSize(), glm::vec2(270, 480));
}

// The expected size is worked out from the desktop found at run time, so the test holds on any
// display. A 1920 x 1080 desktop, for example, gives a game area of 608 x 1080.
TEST_F(SdlDeviceTest, FullScreenAndBackKeepTheGamesShape) {
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
    FAIL() << "no desktop mode: " << SDL_GetError();
  }
  device_->SetFullscreen(true);
  EXPECT_TRUE(device_->fullscreen());
  EXPECT_EQ(device_->ScreenSize(), SdlDevice::GameAreaOf({desktop.w, desktop.h}).size);
  device_->SetFullscreen(false);
  EXPECT_FALSE(device_->fullscreen());
  EXPECT_EQ(device_->ScreenSize(), glm::ivec2(270, 480)) << "the windowed size comes back";
}

// The frame cache is chosen once, from the context: the software one on a software rasteriser,
// where the window is also probed for the frames and depth it keeps; the plain path elsewhere.
TEST_F(SdlDeviceTest, TheFrameCacheFollowsTheRasteriser) {
  // The search is case-sensitive, so these names must appear in the renderer string in lower case.
  const std::string& name = device_->glRendererName();
  bool software = name.find("llvmpipe") != std::string::npos ||
                  name.find("softpipe") != std::string::npos ||
                  name.find("swrast") != std::string::npos;
  const RenderPolicy& policy = device_->renderPolicy();
  EXPECT_EQ(policy.cache, software ? FrameCacheKind::Software : FrameCacheKind::None) << name;
  if (!software) {
    EXPECT_FALSE(policy.windowKeepsFrames) << "only a software rasteriser is probed";
  }
  // Fails only for depth kept without frames; the other three combinations of the two flags pass.
  EXPECT_FALSE(policy.windowKeepsDepth && !policy.windowKeepsFrames)
      << "depth is kept only by a window that keeps its frames";
  EXPECT_EQ(device_->renderer().policy().cache, policy.cache) << "the renderer draws with it";
}

// Calls the device directly instead of stepping the engine, so that the events of each frame can
// be seen. Comparing the whole list also proves that nothing else is reported in the first frame,
// and a new FrameInput for the second keeps old events out of it.
TEST_F(SdlDeviceTest, TheFirstFrameSaysTheSplashIsOver) {
  FrameInput first;
  ASSERT_TRUE(device_->BeginFrame(first));
  EXPECT_EQ(first.app, (std::vector<AppEvent>{AppEvent::SplashFinished}));
  FrameInput second;
  ASSERT_TRUE(device_->BeginFrame(second));
  EXPECT_TRUE(second.app.empty());
}

TEST_F(SdlDeviceTest, AFrameShowsTheLitSceneAndTheUi) {
  ASSERT_TRUE(engine_->Step());
  testing::PngImage shot = Shot();
  ASSERT_EQ(shot.width, 270);
  ASSERT_EQ(shot.height, 480);
  ExpectColorNear(shot.At(3, 3), BACKGROUND, 0.02f);
  glm::vec4 box = shot.At(135, 200);
  // Lighting changes the exact shade, so only the gap between channels is checked. BOX has a gap
  // of 0.9 - 0.2 = 0.7, which stays above 0.3 even at half brightness.
  EXPECT_GT(box.r, box.g + 0.3f) << "the red box is lit, not black or missing";
  glm::ivec2 button = ButtonPoint();
  ExpectColorNear(shot.At(button.x, button.y), BUTTON, 0.02f);
  // The rounded corner is cut: the rectangle's very corner shows what is behind.
  Rect rect = RectTransform::Of(image_->gameObject()).ScreenRect();
  // One pixel inside the rectangle's corner. The plain background lies about 0.42 from the
  // button's colour (0.3 off in green and in blue), well past the 0.2 asked for below, while an
  // uncut corner would be near 0.
  glm::vec4 corner = shot.At(static_cast<int>(rect.x) + 1, static_cast<int>(rect.y) + 1);
  EXPECT_GT(glm::distance(glm::vec3(corner), glm::vec3(BUTTON)), 0.2f);
  // The label is drawn in white over the button.
  int white = 0;
  // Counts along the button's middle row. The button's own green is 0.7, so a value above 0.95 can
  // only come from the white label.
  for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
    white += shot.At(x, static_cast<int>(rect.center().y)).g > 0.95f ? 1 : 0;
  }
  EXPECT_GT(white, 10);
}

// A frame shown lets go of the shader compiler's memory once the programs it needed are made;
// those made after that (the settled layer's, in a later frame) build and draw all the same.
TEST_F(SdlDeviceTest, TheShaderCompilerIsLetGoOfOnceAFrameIsShown) {
  ASSERT_TRUE(engine_->Step());
  EXPECT_FALSE(ShaderProgram::compilerInUse());
  // Further frames give programs that are first needed later a chance to be made, after which the
  // compiler must have been let go of again.
  for (int frame = 0; frame < 4; ++frame) {
    ASSERT_TRUE(engine_->Step());
  }
  EXPECT_FALSE(ShaderProgram::compilerInUse());
  testing::PngImage shot = Shot();
  ExpectColorNear(shot.At(3, 3), BACKGROUND, 0.02f);
  glm::vec4 box = shot.At(135, 200);
  EXPECT_GT(box.r, box.g + 0.3f) << "the red box is lit, not black or missing";
  glm::ivec2 button = ButtonPoint();
  ExpectColorNear(shot.At(button.x, button.y), BUTTON, 0.02f);
}

// The press and the release go into separate steps to show that the click comes with the release,
// not with the press.
TEST_F(SdlDeviceTest, AMouseTapReachesTheButton) {
  PushMouse(SDL_MOUSEBUTTONDOWN, ButtonPoint());
  ASSERT_TRUE(engine_->Step());
  EXPECT_EQ(clicks_, 0);
  PushMouse(SDL_MOUSEBUTTONUP, ButtonPoint());
  ASSERT_TRUE(engine_->Step());
  EXPECT_EQ(clicks_, 1);
}

// No release is sent, so the button is still held when the picture is taken. The expected colour
// is the button's colour multiplied by pressedColor, channel by channel.
TEST_F(SdlDeviceTest, APressedButtonLooksDarker) {
  PushMouse(SDL_MOUSEBUTTONDOWN, ButtonPoint());
  ASSERT_TRUE(engine_->Step());
  ASSERT_TRUE(button_->isPressed());
  glm::ivec2 at = ButtonPoint();
  ExpectColorNear(Shot().At(at.x, at.y), BUTTON * button_->pressedColor, 0.02f);
}

TEST_F(SdlDeviceTest, AnUnpressableButtonIsGreyedOut) {
  button_->interactable = false;
  ASSERT_TRUE(engine_->Step());
  glm::ivec2 at = ButtonPoint();
  glm::vec4 greyed = Shot().At(at.x, at.y);
  // The distance between the strongest and the weakest channel measures how colourful the pixel
  // is, and is 0 for pure grey. The normal button has 0.7 - 0.2 = 0.5, so the limit below is 0.25.
  float spread =
      std::max({greyed.r, greyed.g, greyed.b}) - std::min({greyed.r, greyed.g, greyed.b});
  EXPECT_LT(spread, 0.5f * (BUTTON.g - BUTTON.r));
}

// Frames drawn over the next `steps` steps of the engine.
int DrawnOver(Engine& engine, SdlDevice& device, int steps) {
  std::int64_t before = device.framesDrawn();
  for (int step = 0; step < steps; ++step) {
    EXPECT_TRUE(engine.Step());
  }
  return static_cast<int>(device.framesDrawn() - before);
}

// One frame drawn in each run of this many while the motion is ambient.
constexpr int AMBIENT_RUN = SdlDevice::AMBIENT_FRAMES_LEFT_OUT + 1;

TEST_F(SdlDeviceTest, AmbientMotionAloneIsDrawnInFewerFramesOnceThePlayerIsIdle) {
  engine_->SetAmbientMotionTest([] { return true; });
  // A new device starts inside its quiet period, so these steps are all drawn and use that period
  // up; the thinning out is measured only after it.
  EXPECT_EQ(DrawnOver(*engine_, *device_, SdlDevice::AMBIENT_QUIET_FRAMES),
            SdlDevice::AMBIENT_QUIET_FRAMES)
      << "every frame while the player may still be looking at what he did";
  EXPECT_EQ(DrawnOver(*engine_, *device_, 5 * AMBIENT_RUN), 5);
  // An exact total works because the fixture makes a new device for each test, so the counter
  // covers just the two runs above.
  EXPECT_EQ(device_->framesRun(), SdlDevice::AMBIENT_QUIET_FRAMES + 5 * AMBIENT_RUN)
      << "the game itself runs every frame";
}

TEST_F(SdlDeviceTest, InputBringsBackEveryFrame) {
  engine_->SetAmbientMotionTest([] { return true; });
  // Goes a few steps past the quiet period so that frames are already being left out when the
  // press arrives. The count of 10 below then means that even the step that receives the press is
  // drawn.
  DrawnOver(*engine_, *device_, SdlDevice::AMBIENT_QUIET_FRAMES + 4);
  PushMouse(SDL_MOUSEBUTTONDOWN, ButtonPoint());
  EXPECT_EQ(DrawnOver(*engine_, *device_, 10), 10);
}

TEST_F(SdlDeviceTest, EveryFrameIsDrawnWhereMoreThanAmbientMotionMoves) {
  bool ambient = false;
  // The flag is captured by reference, so changing it below changes the answer in the middle of
  // the run.
  engine_->SetAmbientMotionTest([&ambient] { return ambient; });
  EXPECT_EQ(DrawnOver(*engine_, *device_, SdlDevice::AMBIENT_QUIET_FRAMES + 10),
            SdlDevice::AMBIENT_QUIET_FRAMES + 10);
  ambient = true;
  device_->useAmbientFrameRate = false;
  EXPECT_EQ(DrawnOver(*engine_, *device_, 10), 10) << "switched off";
  device_->useAmbientFrameRate = true;
  // Thinning out starts at once, with no new quiet period, because the player has been idle all
  // along. If 2 frames were left out per run, these would be 15 steps with 5 drawn.
  EXPECT_EQ(DrawnOver(*engine_, *device_, 5 * AMBIENT_RUN), 5);
}

// Only queues the event; the real window is neither minimised nor restored, so the device has to
// act on the event itself.
void PushWindowEvent(SDL_WindowEventID what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(what);
  SDL_PushEvent(&event);
}

TEST_F(SdlDeviceTest, AWindowMadeAnIconDrawsNothingUntilItIsBack) {
  EXPECT_EQ(DrawnOver(*engine_, *device_, 3), 3);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  std::int64_t runBefore = device_->framesRun();
  // DrawnOver also expects each Step to return true, so a minimised window must not end the run.
  EXPECT_EQ(DrawnOver(*engine_, *device_, 20), 0);
  EXPECT_EQ(device_->framesRun(), runBefore + 20) << "the game itself runs on";
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  EXPECT_EQ(DrawnOver(*engine_, *device_, 5), 5);
}

TEST_F(SdlDeviceTest, ClosingTheWindowEndsTheRun) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(engine_->Step());
}

TEST_F(SdlDeviceTest, KeysOfTheWindowAndOfAScriptReachTheGame) {
  std::vector<std::string> heard;
  engine_->AddKeyListener([&heard](const KeyEvent& key) { heard.push_back(key.Name()); });
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  // Both keys wait for the same Step, and the exact list below fixes their order: the window's key
  // is heard before the injected one.
  device_->InjectKey({Key::Digit4, false});
  ASSERT_TRUE(engine_->Step());
  EXPECT_EQ(heard, (std::vector<std::string>{"Escape", "4"}));
}

TEST_F(SdlDeviceTest, ThePlacementIsTheWindowsSizeOnADisplay) {
  WindowPlacement placement = device_->placement();
  EXPECT_FALSE(placement.fullscreen);
  EXPECT_EQ(placement.rect.width, 270);
  EXPECT_EQ(placement.rect.height, 480);
  EXPECT_FALSE(SdlDevice::Displays().empty());
}

}  // namespace
}  // namespace liftload
