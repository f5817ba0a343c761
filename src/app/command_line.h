#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace liftload {

// What the player or a script asked for on the command line. Every option of every build lives
// here so that the headless and desktop front ends read the same switches.
struct Options {
  bool headless = false;
  std::string dataDir;      // empty: the user's data directory
  std::string externalDir;  // empty: "external/" inside the data directory
  std::optional<int64_t> frames;
  std::optional<uint32_t> seed;
  std::string script;
  std::string lang;  // "", "en" or "ja"
  bool debug = false;
  int windowWidth = 540;
  int windowHeight = 960;
  bool windowSizeGiven = false;  // --window was given (else the last run's size is used)
  bool fullscreen = false;
  std::optional<int> reportFrames;
  // In a window, a script runs at the clock's pace instead of a fixed step as fast as it draws.
  bool scriptRealTime = false;
  std::string ads = "ok";  // "ok", "fail" (every load fails) or "off" (no ads, no banner)
  // Simulated insets of a phone's screen (left, top, right, bottom) in pixels of the
  // 1080 x 1920 canvas; none: the whole screen is safe.
  std::optional<std::array<int, 4>> safeArea;
};

// Outcome of parsing: either options to run with, or an exit code with text already printed.
struct ParseResult {
  std::optional<Options> options;
  int exitCode = 0;
};

class CommandLine {
 public:
  // Parses argv. --help and --version print and return exit code 0; a bad option or value
  // prints one line to stderr and returns exit code 2.
  static ParseResult Parse(const std::vector<std::string>& args);

  // The data directory the record lives in when --data-dir is not given:
  // $XDG_DATA_HOME/liftload, else $HOME/.local/share/liftload.
  static std::string DefaultDataDir();
};

}  // namespace liftload
