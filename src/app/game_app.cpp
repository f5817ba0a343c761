#include "app/game_app.h"

#include <iostream>

namespace liftload {

int GameApp::Run(const Options& options) {
  (void)options;
  return 0;
}

}  // namespace liftload
