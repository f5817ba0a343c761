#pragma once

#include "app/command_line.h"

namespace liftload {

// Runs the game in a real window: the SDL device with its OpenGL renderer, our own mixer on SDL
// audio and the system's clipboard and URL opener. Without a display it says so in one line.
class DesktopRunner {
 public:
  static int Run(const Options& options);
};

}  // namespace liftload
