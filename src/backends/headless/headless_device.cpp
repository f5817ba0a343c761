/*
 * Hands out a fixed-step frame with whatever was injected since the previous one, until a stop
 * request or the frame limit ends the run. Present only counts frames and, when asked, remembers
 * the latest.
 */
#include "backends/headless/headless_device.h"

namespace liftload {

HeadlessDevice::HeadlessDevice(glm::ivec2 screenSize) : screenSize_(screenSize) {}

bool HeadlessDevice::BeginFrame(FrameInput& input) {
  if (stopRequested_ || (frameLimit_ > 0 && framesBegun_ >= frameLimit_)) {
    return false;
  }
  input.deltaTime = step_;
  // Swapping after the clear empties the queue, so each event arrives once, and both vectors keep
  // their storage for reuse.
  input.pointer.clear();
  input.pointer.swap(pointer_);
  input.keys.clear();
  input.keys.swap(keys_);
  input.app.clear();
  if (framesBegun_ == 0) {
    // No splash screen to wait for: it is over as soon as the game runs.
    input.app.push_back(AppEvent::SplashFinished);
  }
  input.app.insert(input.app.end(), app_.begin(), app_.end());
  app_.clear();
  ++framesBegun_;
  return true;
}

void HeadlessDevice::Present(const Frame& frame) {
  if (keepFrames_) {
    lastFrame_ = &frame;
  }
  ++framesPresented_;
}

ScreenRect HeadlessDevice::SafeArea() const {
  if (hasSafeArea_) {
    return safeArea_;
  }
  return Device::SafeArea();
}

void HeadlessDevice::SetSafeArea(const ScreenRect& area) {
  safeArea_ = area;
  hasSafeArea_ = true;
}

}  // namespace liftload
