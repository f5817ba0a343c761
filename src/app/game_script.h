#pragma once

#include <string>

namespace liftload {

class Device;
class Engine;

// Plays an automation script against the running game with every step the game offers: the
// runner's own, the stage's and the hint and pause screens'. Both front ends use it.
class GameScript {
 public:
  // The script's exit code: 0 when every step passed or it quit.
  static int Run(Engine& engine, Device& device, const std::string& scriptPath);
  // The same for a script given as text (the browser build's page hands scripts over so).
  static int RunText(Engine& engine, Device& device, const std::string& script);
};

}  // namespace liftload
