/*
 * Drives the game one frame at a time: Step gets time and input from the device, RunFrame advances
 * the game with them, and the device is then handed the frame to show. RunFrame itself neither
 * collects input nor presents, so a caller can advance the game with input of its own. The order
 * of calls inside it is the contract between the services, since later stages see what earlier
 * ones changed.
 */
#include "platform/engine.h"

#include <algorithm>

namespace liftload {

namespace {
Engine* currentEngine = nullptr;
}  // namespace

// The old engine is saved before the pointer changes, so engines nest: with A and then B alive,
// destroying B makes A current again.
Engine::Registration::Registration(Engine* engine) : engine(engine), previous(currentEngine) {
  currentEngine = engine;
}

Engine::Registration::~Registration() {
  if (currentEngine == engine) {
    currentEngine = previous;
  }
}

Engine::Engine(Device& device) : device_(device) {}

Engine* Engine::Current() {
  return currentEngine;
}

glm::vec2 Engine::screenSize() const {
  return glm::vec2(device_.ScreenSize());
}

bool Engine::Step() {
  FrameInput input;
  // Ending here leaves the frame count and time as they were, and presents nothing.
  if (!device_.BeginFrame(input)) {
    return false;
  }
  RunFrame(input);
  device_.Present(device_.WantsFrame(MotionIsAmbient()) ? BuildFrame() : noFrame_);
  return true;
}

const Frame& Engine::BuildFrame() {
  frameBuilder_.Build(scene_, device_.ScreenSize(), frame_, device_.notice());
  return frame_;
}

void Engine::Run() {
  while (Step()) {
  }
}

void Engine::RunFrame(const FrameInput& input) {
  ++frameCount_;
  // A negative frame time counts as zero, so time never runs backwards. The sum is kept in double
  // because small steps added to a large float would lose precision.
  deltaTime_ = std::max(input.deltaTime, 0.0f);
  time_ += static_cast<double>(deltaTime_);
  sequences_.BeginFrame(time_, frameCount_);
  tweens_.BeginFrame(frameCount_);

  DispatchAppEvents(input.app);
  // Without a dispatcher this frame's pointer events are dropped, not kept for a later frame.
  if (pointerDispatcher_) {
    pointerDispatcher_(input.pointer);
  }
  DispatchKeys(input.keys);
  scene_.RunStarts();
  scene_.RunUpdates();
  sequences_.Tick();
  tweens_.Update(deltaTime_);
  RunHooks(FrameHookStage::Navigation, deltaTime_);
  RunHooks(FrameHookStage::Animation, deltaTime_);
  scene_.RunLateUpdates();
  scene_.FlushDestroyed();
}

void Engine::SetPointerDispatcher(PointerDispatcher dispatcher) {
  pointerDispatcher_ = std::move(dispatcher);
}

int Engine::AddFrameHook(FrameHookStage stage, FrameHook hook) {
  int id = nextId_++;
  hooks_.push_back({id, stage, std::make_shared<const FrameHook>(std::move(hook))});
  return id;
}

void Engine::RemoveFrameHook(int id) {
  // Emptied rather than erased: a hook may remove itself or another while the hooks run.
  for (HookEntry& entry : hooks_) {
    if (entry.id == id) {
      entry.hook = nullptr;
    }
  }
}

int Engine::AddAppEventListener(AppEventListener listener) {
  return appListeners_.Add(std::move(listener));
}

void Engine::RemoveAppEventListener(int id) {
  appListeners_.Remove(id);
}

int Engine::AddKeyListener(KeyListener listener) {
  return keyListeners_.Add(std::move(listener));
}

void Engine::RemoveKeyListener(int id) {
  keyListeners_.Remove(id);
}

void Engine::DispatchKeys(const std::vector<KeyEvent>& keys) {
  for (const KeyEvent& key : keys) {
    keyListeners_.Dispatch(key);
  }
  keyListeners_.Sweep();
}

void Engine::DispatchAppEvents(const std::vector<AppEvent>& events) {
  for (AppEvent event : events) {
    appListeners_.Dispatch(event);
  }
  appListeners_.Sweep();
}

void Engine::RunHooks(FrameHookStage stage, float deltaTime) {
  // Indexed, with the size read anew each turn, because a hook may add another and make the vector
  // reallocate. One added for the running stage still runs in this pass.
  for (size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].stage == stage && hooks_[i].hook) {
      std::shared_ptr<const FrameHook> hook = hooks_[i].hook;  // it may remove itself
      (*hook)(deltaTime);
    }
  }
  // Animation is the frame's last hook stage, so entries emptied in either stage are erased here,
  // after the loop that indexes them.
  if (stage == FrameHookStage::Animation) {
    std::erase_if(hooks_, [](const HookEntry& e) { return !e.hook; });
  }
}

}  // namespace liftload
