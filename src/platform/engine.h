#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/device.h"
#include "platform/listener_list.h"
#include "platform/physics.h"
#include "platform/render/frame.h"
#include "platform/render/frame_builder.h"
#include "platform/scene.h"
#include "platform/sequence_scheduler.h"
#include "platform/tween_manager.h"

namespace liftload {

// Where a frame hook runs: after tweens, navigation first, then animators.
enum class FrameHookStage { Navigation, Animation };

// The frame loop. It owns the scene and the engine services that act on it, takes time and
// input from a device and runs one frame in a fixed order:
//   app events → pointer dispatch (UI, then scene picking) → key listeners → Start → Update →
//   sequences → tweens → navigation hooks → animation hooks → LateUpdate → destroyed objects freed
//   → the frame is described and the device presents it.
class Engine {
 public:
  using PointerDispatcher = std::function<void(const std::vector<PointerEvent>&)>;
  using FrameHook = std::function<void(float deltaTime)>;
  using AppEventListener = std::function<void(AppEvent)>;
  using KeyListener = std::function<void(const KeyEvent&)>;

  explicit Engine(Device& device);
  ~Engine() = default;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that runs the game (the last one created that is still alive), or nullptr.
  static Engine* Current();

  Device& device() const { return device_; }
  Scene& scene() { return scene_; }
  SequenceScheduler& sequences() { return sequences_; }
  TweenManager& tweens() { return tweens_; }
  Physics& physics() { return physics_; }
  glm::vec2 screenSize() const;

  // Seconds since the engine started, summed from the devices' frame times.
  float time() const { return static_cast<float>(time_); }
  float deltaTime() const { return deltaTime_; }
  // Frames run so far; the first frame is number 1.
  std::int64_t frameCount() const { return frameCount_; }

  // One frame from the device: false when the device says the run is over.
  bool Step();
  // Steps until the device stops the run.
  void Run();
  // One frame with the given input (tests and the device loop).
  void RunFrame(const FrameInput& input);
  // Describes the scene as it stands now, for the device to draw (Step hands it over after
  // each frame; a screenshot between frames asks again). Valid until the next call.
  const Frame& BuildFrame();

  // Installed by the UI's event system; called every frame with that frame's pointer events
  // (possibly none) before any Update.
  void SetPointerDispatcher(PointerDispatcher dispatcher);
  // Returns an id for removal. Hooks of a stage run in the order they were added.
  int AddFrameHook(FrameHookStage stage, FrameHook hook);
  void RemoveFrameHook(int id);
  int AddAppEventListener(AppEventListener listener);
  void RemoveAppEventListener(int id);
  // Called with each key press of a frame, after the pointer's events.
  int AddKeyListener(KeyListener listener);
  void RemoveKeyListener(int id);

  // Set by the game: whether all that moves on the screen now is the scene's ambient life (the
  // building's people behind a still menu). A device may then show fewer frames while the
  // player does nothing; none set means no.
  void SetAmbientMotionTest(std::function<bool()> test) { ambientMotionTest_ = std::move(test); }
  bool MotionIsAmbient() const { return ambientMotionTest_ && ambientMotionTest_(); }

 private:
  struct HookEntry {
    int id;
    FrameHookStage stage;
    // Shared, so that a running hook is kept alive by a copy that costs no allocation when it
    // removes itself or another hook.
    std::shared_ptr<const FrameHook> hook;
  };

  // Makes the engine current for its whole life, members included: components and sequence
  // frames torn down with it still find it.
  struct Registration {
    explicit Registration(Engine* engine);
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    Engine* engine;
    Engine* previous;
  };

  void DispatchAppEvents(const std::vector<AppEvent>& events);
  void DispatchKeys(const std::vector<KeyEvent>& keys);
  void RunHooks(FrameHookStage stage, float deltaTime);

  Registration registration_{this};
  Device& device_;
  Scene scene_;
  Physics physics_{scene_};
  SequenceScheduler sequences_{scene_};
  TweenManager tweens_;
  FrameBuilder frameBuilder_;
  Frame frame_;
  const Frame noFrame_;  // for a device that wants none
  PointerDispatcher pointerDispatcher_;
  std::vector<HookEntry> hooks_;
  ListenerList<AppEvent> appListeners_;
  ListenerList<KeyEvent> keyListeners_;
  std::function<bool()> ambientMotionTest_;
  int nextId_ = 1;
  double time_ = 0.0;
  float deltaTime_ = 0.0f;
  std::int64_t frameCount_ = 0;
};

}  // namespace liftload
