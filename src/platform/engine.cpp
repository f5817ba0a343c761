#include "platform/engine.h"

#include <algorithm>

namespace liftload {

namespace {
Engine* currentEngine = nullptr;
}  // namespace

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
  if (!device_.BeginFrame(input)) {
    return false;
  }
  RunFrame(input);
  device_.Present(*this);
  return true;
}

void Engine::Run() {
  while (Step()) {
  }
}

void Engine::RunFrame(const FrameInput& input) {
  ++frameCount_;
  deltaTime_ = std::max(input.deltaTime, 0.0f);
  time_ += static_cast<double>(deltaTime_);
  sequences_.BeginFrame(time_, frameCount_);
  tweens_.BeginFrame(frameCount_);

  DispatchAppEvents(input.app);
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
  hooks_.push_back({id, stage, std::move(hook)});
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
  int id = nextId_++;
  appListeners_.push_back({id, std::move(listener)});
  return id;
}

void Engine::RemoveAppEventListener(int id) {
  for (ListenerEntry& entry : appListeners_) {
    if (entry.id == id) {
      entry.listener = nullptr;
    }
  }
}

int Engine::AddKeyListener(KeyListener listener) {
  int id = nextId_++;
  keyListeners_.push_back({id, std::move(listener)});
  return id;
}

void Engine::RemoveKeyListener(int id) {
  for (KeyListenerEntry& entry : keyListeners_) {
    if (entry.id == id) {
      entry.listener = nullptr;
    }
  }
}

void Engine::DispatchKeys(const std::vector<KeyEvent>& keys) {
  for (const KeyEvent& key : keys) {
    for (size_t i = 0; i < keyListeners_.size(); ++i) {
      if (keyListeners_[i].listener) {
        KeyListener listener = keyListeners_[i].listener;  // it may remove itself
        listener(key);
      }
    }
  }
  std::erase_if(keyListeners_, [](const KeyListenerEntry& e) { return !e.listener; });
}

void Engine::DispatchAppEvents(const std::vector<AppEvent>& events) {
  for (AppEvent event : events) {
    for (size_t i = 0; i < appListeners_.size(); ++i) {
      if (appListeners_[i].listener) {
        AppEventListener listener = appListeners_[i].listener;  // it may remove itself
        listener(event);
      }
    }
  }
  std::erase_if(appListeners_, [](const ListenerEntry& e) { return !e.listener; });
}

void Engine::RunHooks(FrameHookStage stage, float deltaTime) {
  for (size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].stage == stage && hooks_[i].hook) {
      FrameHook hook = hooks_[i].hook;  // it may remove itself
      hook(deltaTime);
    }
  }
  if (stage == FrameHookStage::Animation) {
    std::erase_if(hooks_, [](const HookEntry& e) { return !e.hook; });
  }
}

}  // namespace liftload
