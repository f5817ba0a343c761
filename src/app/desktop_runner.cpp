#include "app/desktop_runner.h"

#include <iostream>

namespace liftload {

int DesktopRunner::Run(const Options& options) {
  (void)options;
  std::cerr << "liftload: the desktop window is not built yet; run with --headless --frames N"
               " or --headless --script FILE\n";
  return 1;
}

}  // namespace liftload
