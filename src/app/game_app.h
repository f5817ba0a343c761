#pragma once

#include "app/command_line.h"
#include "content/game_scene.h"
#include "content/game_services.h"

namespace liftload {

class Device;

// Builds the game for the chosen front end and runs it until it quits.
class GameApp {
 public:
  static int Run(const Options& options);

  // The services the options start: the data directory, language and seed chosen, the rest
  // as a player's run has them.
  static GameServicesDescription ServicesDescription(const Options& options);
  // What the options ask of the scene (the debug panel, the ads).
  static GameSceneOptions SceneOptions(const Options& options);
  // What the options ask of either device (simulated insets).
  static void ConfigureDevice(const Options& options, Device& device);
};

}  // namespace liftload
