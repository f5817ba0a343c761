#pragma once

#include "app/command_line.h"

namespace liftload {

// Builds the game for the chosen front end and runs it until it quits.
class GameApp {
 public:
  static int Run(const Options& options);
};

}  // namespace liftload
