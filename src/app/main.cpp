/*
 * Parses the command line and runs the game with its options, or exits with the parser's code when
 * there are none.
 */
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  liftload::ParseResult parsed = liftload::CommandLine::Parse(args);
  if (!parsed.options) {
    return parsed.exitCode;
  }
  return liftload::GameApp::Run(*parsed.options);
}
