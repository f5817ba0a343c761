#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"

namespace liftload {

// Runs the game in a browser page: the SDL device on a WebGL 2 canvas, a frame at each of the
// browser's animation frames, the record in IndexedDB (read in before the game starts), the
// browser's share sheet and tabs, the page's language and safe area. Returns at once: the game
// starts once the record is in and runs as long as the page is open.
class WebRunner {
 public:
  static int Run(const Options& options);
  // Plays a script to its end at the game's fixed step, between two animation frames; the
  // game plays on afterwards. The script's exit code.
  static int RunScript(const std::string& script);
  // The stage's people (their answer, whether they are in its elevator, whether they can be
  // moved, where they can be touched) and each elevator's drop point, in drawable pixels of the
  // game's screen, with the screen's offset in the canvas and the device pixel ratio, as JSON.
  static std::string StagePoints();
  // How long each frame since the last call took to make (the game's step and its drawing
  // calls), in milliseconds; a minute's worth at the most.
  static std::vector<double> TakeFrameTimes();
};

}  // namespace liftload
