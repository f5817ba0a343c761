#pragma once

#include <memory>
#include <string>

#include "backends/sdl/sdl_device.h"

namespace liftload::testing {

// A small desktop window for the tests that draw: SDL's offscreen driver where there is no
// display. While one is open, the leak checker looks away: Mesa and SDL keep allocations for
// the life of the process, some in drivers that are unloaded before the checker runs, so that
// no suppression can name them.
class TestWindow {
 public:
  TestWindow(int width, int height);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  // nullptr (with whyNot) where no window can be opened.
  SdlDevice* device() const { return device_.get(); }
  const std::string& whyNot() const { return whyNot_; }

 private:
  std::unique_ptr<SdlDevice> device_;
  std::string whyNot_;
};

}  // namespace liftload::testing
