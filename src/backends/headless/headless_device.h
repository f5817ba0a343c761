#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/device.h"

namespace liftload {

// The device without a window: a fixed time step, pointer and app events injected by tests
// and scripts, nothing drawn. It runs as fast as the machine allows: describing a frame costs
// more than the game's own logic on the title, so frames are described only for a test that
// asks to keep them, and see what a window would have drawn.
class HeadlessDevice : public Device {
 public:
  static constexpr glm::ivec2 kDefaultScreen{1080, 1920};
  static constexpr float kDefaultStep = 1.0f / 60.0f;

  explicit HeadlessDevice(glm::ivec2 screenSize = kDefaultScreen);

  bool BeginFrame(FrameInput& input) override;
  void Present(const Frame& frame) override;
  bool WantsFrame(bool) override { return keepFrames_; }
  glm::ivec2 ScreenSize() const override { return screenSize_; }
  ScreenRect SafeArea() const override;

  void SetScreenSize(glm::ivec2 size) { screenSize_ = size; }
  // Without one the safe area is the whole screen.
  void SetSafeArea(const ScreenRect& area);
  void SetStep(float seconds) { step_ = seconds; }
  float step() const override { return step_; }
  // 0: no limit. BeginFrame says stop once this many frames have begun.
  void SetFrameLimit(std::int64_t frames) { frameLimit_ = frames; }

  // Delivered in the next frame, in the order injected.
  void InjectPointer(const PointerEvent& event) override { pointer_.push_back(event); }
  void InjectKey(const KeyEvent& event) override { keys_.push_back(event); }
  void InjectAppEvent(AppEvent event) { app_.push_back(event); }
  // The next BeginFrame returns false.
  void RequestStop() override { stopRequested_ = true; }

  std::int64_t framesBegun() const { return framesBegun_; }
  std::int64_t framesPresented() const { return framesPresented_; }
  // From the next frame on, the engine describes each frame and the device keeps the last.
  void KeepFrames() { keepFrames_ = true; }
  // The frame last presented (the engine's own, until its next one), or nullptr before the
  // first one kept.
  const Frame* lastFrame() const { return lastFrame_; }

 private:
  glm::ivec2 screenSize_;
  bool hasSafeArea_ = false;
  ScreenRect safeArea_;
  float step_ = kDefaultStep;
  std::int64_t frameLimit_ = 0;
  std::vector<PointerEvent> pointer_;
  std::vector<KeyEvent> keys_;
  std::vector<AppEvent> app_;
  bool stopRequested_ = false;
  std::int64_t framesBegun_ = 0;
  std::int64_t framesPresented_ = 0;
  bool keepFrames_ = false;
  const Frame* lastFrame_ = nullptr;
};

}  // namespace liftload
