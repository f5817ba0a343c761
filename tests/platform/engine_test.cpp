/*
 * Runs an engine one step at a time on a headless device and checks what happens in a frame and in
 * which order. Input is injected into the device, handed over when the next frame begins, and
 * passed on by the engine to listeners, components, sequences, tweens and frame hooks. Most of
 * these write to a shared log or counter that the test then compares. Injection therefore has to
 * come before the step that should deliver it.
 */
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless_device.h"

namespace liftload {
namespace {

using Log = std::vector<std::string>;

class Recorder : public Component {
 public:
  // Keeps a reference, so the log must outlive every frame in which the component still runs.
  explicit Recorder(Log& log) : log_(log) {}
  void Start() override { log_.push_back("Start"); }
  void Update() override { log_.push_back("Update"); }
  void LateUpdate() override { log_.push_back("LateUpdate"); }

 private:
  Log& log_;
};

Sequence EveryFrame(Log* log) {
  for (;;) {
    // The wait comes before the entry, so nothing is logged until a frame resumes the sequence,
    // and each resume adds exactly one line.
    co_await WaitFrame();
    log->push_back("sequence");
  }
}

const char* Name(AppEvent event) {
  switch (event) {
    case AppEvent::Paused:
      return "Paused";
    case AppEvent::Resumed:
      return "Resumed";
    case AppEvent::QuitRequested:
      return "QuitRequested";
    case AppEvent::SplashFinished:
      return "SplashFinished";
  }
  // Reached only by a value outside the listed events. With no default case in the switch,
  // compilers can warn when an event is added and not handled.
  return "?";
}

class EngineTest : public ::testing::Test {
 protected:
  HeadlessDevice device;
  Engine engine{device};
  Log log;
};

TEST_F(EngineTest, FrameRunsItsStepsInOrder) {
  engine.AddAppEventListener([this](AppEvent e) { log.push_back(std::string("app ") + Name(e)); });
  engine.SetPointerDispatcher([this](const std::vector<PointerEvent>& events) {
    log.push_back("pointer " + std::to_string(events.size()));
  });
  // Added animation first: stages, not registration, decide the order.
  engine.AddFrameHook(FrameHookStage::Animation, [this](float) { log.push_back("animation"); });
  engine.AddFrameHook(FrameHookStage::Navigation, [this](float) { log.push_back("navigation"); });
  GameObject& object = engine.scene().CreateObject("recorder");
  Recorder& recorder = object.AddComponent<Recorder>(log);
  StartSequence(recorder, EveryFrame(&log));
  TweenOptions options;
  options.onUpdate = [this] { log.push_back("tween"); };
  engine.tweens().MoveTo(object.transform(), {1, 0, 0}, 10.0f, options);
  device.InjectPointer({PointerEvent::Type::Down, {10, 10}});
  engine.AddKeyListener([this](const KeyEvent& key) { log.push_back("key " + key.Name()); });
  // The second field stands for Shift, which is why the log shows Shift+Tab.
  device.InjectKey({Key::Tab, true});

  ASSERT_TRUE(engine.Step());
  // Input comes before any component code, and Start runs in the same frame as the first Update.
  // LateUpdate comes last, after the hooks, so it sees what tweens and animation did.
  EXPECT_EQ(log, (Log{"app SplashFinished", "pointer 1", "key Shift+Tab", "Start", "Update",
                      "sequence", "tween", "navigation", "animation", "LateUpdate"}));
  log.clear();
  ASSERT_TRUE(engine.Step());
  // The pointer dispatcher is called even when there are no events, while app and key listeners
  // stay silent. Start does not come again.
  EXPECT_EQ(log, (Log{"pointer 0", "Update", "sequence", "tween", "navigation", "animation",
                      "LateUpdate"}));
}

// Destroys its object in Update; LateUpdate hooks of others still run and can see it is gone.
class SelfDestroyer : public Component {
 public:
  // Destroys the object from inside its own method, so its memory has to stay valid until the call
  // returns.
  void Update() override { scene().Destroy(&gameObject()); }
};

TEST_F(EngineTest, ObjectsDestroyedDuringAFrameAreFreedAtItsEnd) {
  GameObject& doomed = engine.scene().CreateObject("doomed");
  doomed.AddComponent<SelfDestroyer>();
  Ref<GameObject> ref(doomed);
  bool seenGoneInHook = false;
  // This hook runs after Update in the same step, so the reference must already read as empty
  // there, before the frame ends.
  engine.AddFrameHook(FrameHookStage::Animation, [&](float) { seenGoneInHook = !ref; });
  ASSERT_TRUE(engine.Step());
  EXPECT_TRUE(seenGoneInHook);
  EXPECT_EQ(engine.scene().Find("doomed"), nullptr);
}

TEST_F(EngineTest, TimeAdvancesByTheDevicesStep) {
  EXPECT_EQ(engine.frameCount(), 0);
  EXPECT_EQ(engine.time(), 0.0f);
  for (int i = 0; i < 120; ++i) {
    ASSERT_TRUE(engine.Step());
  }
  EXPECT_EQ(engine.frameCount(), 120);
  EXPECT_FLOAT_EQ(engine.deltaTime(), 1.0f / 60.0f);
  // 120 steps of 1/60 make 2 seconds. The tolerance leaves room for rounding in the running sum.
  EXPECT_NEAR(engine.time(), 2.0f, 1e-5f);
  device.SetStep(0.1f);
  ASSERT_TRUE(engine.Step());
  EXPECT_NEAR(engine.time(), 2.1f, 1e-5f);
}

TEST_F(EngineTest, HooksGetTheFrameTimeAndMayRemoveThemselves) {
  std::vector<float> times;
  int id = 0;
  // The id is captured by reference because it is known only after AddFrameHook returns, before
  // the first call. Two of the four steps reach the hook, which shows that removal during its own
  // call holds from the next frame.
  id = engine.AddFrameHook(FrameHookStage::Navigation, [&](float dt) {
    times.push_back(dt);
    if (times.size() == 2) {
      engine.RemoveFrameHook(id);
    }
  });
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(engine.Step());
  }
  EXPECT_EQ(times, (std::vector<float>{1.0f / 60.0f, 1.0f / 60.0f}));
}

TEST_F(EngineTest, RemovedAppListenerHearsNothingMore) {
  int heard = 0;
  int id = engine.AddAppEventListener([&](AppEvent) { ++heard; });
  ASSERT_TRUE(engine.Step());
  engine.RemoveAppEventListener(id);
  device.InjectAppEvent(AppEvent::Paused);
  ASSERT_TRUE(engine.Step());
  // The one event heard is SplashFinished from the first frame; Paused was injected after the
  // removal.
  EXPECT_EQ(heard, 1);
}

TEST_F(EngineTest, KeysReachListenersInOrderUntilRemoved) {
  Log keys;
  int id = 0;
  id = engine.AddKeyListener([&](const KeyEvent& key) {
    keys.push_back(key.Name());
    if (key.key == Key::Escape) {
      engine.RemoveKeyListener(id);  // inside its own call
    }
  });
  device.InjectKey({Key::Digit1, false});
  device.InjectKey({Key::Escape, false});
  device.InjectKey({Key::Enter, false});
  ASSERT_TRUE(engine.Step());
  device.InjectKey({Key::H, false});
  ASSERT_TRUE(engine.Step());
  // Enter was in the same frame as Escape, yet it is missing: removal takes effect for the rest of
  // the events of that frame, not only from the next one.
  EXPECT_EQ(keys, (Log{"1", "Escape"}));
}

// The inner engine becomes current when it is built, and the outer one takes over again once the
// block ends. The current scene follows the engine.
TEST_F(EngineTest, CurrentIsTheNewestLiveEngine) {
  EXPECT_EQ(Engine::Current(), &engine);
  {
    HeadlessDevice other;
    Engine inner(other);
    EXPECT_EQ(Engine::Current(), &inner);
    EXPECT_EQ(Scene::Current(), &inner.scene());
  }
  EXPECT_EQ(Engine::Current(), &engine);
}

TEST(HeadlessDevice, DeliversInjectedEventsInTheNextFrameInOrder) {
  HeadlessDevice device;
  FrameInput input;
  ASSERT_TRUE(device.BeginFrame(input));
  EXPECT_EQ(input.app, (std::vector<AppEvent>{AppEvent::SplashFinished}));
  EXPECT_TRUE(input.pointer.empty());
  device.InjectPointer({PointerEvent::Type::Down, {1, 2}});
  device.InjectPointer({PointerEvent::Type::Move, {3, 4}});
  device.InjectPointer({PointerEvent::Type::Up, {3, 4}});
  device.InjectAppEvent(AppEvent::Paused);
  // The same input object is passed again, so each BeginFrame has to replace its contents and not
  // add to them.
  ASSERT_TRUE(device.BeginFrame(input));
  ASSERT_EQ(input.pointer.size(), 3u);
  EXPECT_EQ(input.pointer[0].type, PointerEvent::Type::Down);
  EXPECT_EQ(input.pointer[1].position, glm::vec2(3, 4));
  EXPECT_EQ(input.pointer[2].type, PointerEvent::Type::Up);
  EXPECT_EQ(input.app, (std::vector<AppEvent>{AppEvent::Paused}));
  ASSERT_TRUE(device.BeginFrame(input));
  EXPECT_TRUE(input.pointer.empty()) << "each event is delivered once";
  EXPECT_TRUE(input.app.empty());
}

TEST(HeadlessDevice, StopsOnRequestOrAtTheFrameLimit) {
  HeadlessDevice device;
  Engine engine(device);
  device.SetFrameLimit(3);
  engine.Run();
  EXPECT_EQ(engine.frameCount(), 3);
  EXPECT_EQ(device.framesPresented(), 3);
  // A limit of 0 lifts the limit, so the next step succeeds although three frames are already
  // done. The step refused after the stop request is not counted, which leaves 4.
  device.SetFrameLimit(0);
  ASSERT_TRUE(engine.Step());
  device.RequestStop();
  EXPECT_FALSE(engine.Step());
  EXPECT_EQ(engine.frameCount(), 4);
}

TEST(HeadlessDevice, ScreenAndSafeAreaAreConfigurable) {
  HeadlessDevice device;
  EXPECT_EQ(device.ScreenSize(), glm::ivec2(1080, 1920));
  // Until one is set, the safe area covers the whole screen.
  ScreenRect whole = device.SafeArea();
  EXPECT_EQ(whole.width, 1080.0f);
  EXPECT_EQ(whole.height, 1920.0f);
  device.SetScreenSize({1170, 2532});
  device.SetSafeArea({0, 141, 1170, 2289});
  Engine engine(device);
  EXPECT_EQ(engine.screenSize(), glm::vec2(1170, 2532));
  EXPECT_EQ(device.SafeArea().y, 141.0f);
}

}  // namespace
}  // namespace liftload
