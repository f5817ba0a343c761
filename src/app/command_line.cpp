/*
 * Turns the argument list into Options, or into an exit code whose text has already been printed.
 * Parse declares the options, refuses an option whose value is missing, lets the CLI library read
 * the words, and then checks the values it left as text: window size, insets, numbers and the data
 * directory. The first failed check prints one line to stderr and ends with code 2, so options are
 * returned only when all checks have passed. The file system is only examined, not changed.
 */
#include "app/command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <regex>

#include "platform/resources.h"

namespace liftload {

namespace {

// Where the texts come from, so that a player whose installed copy shows no text can see why.
std::string ResourcesFooter() {
  std::string footer = "Texts are read from the first of these folders that exists:\n";
  for (const std::string& dir : Resources::SearchedDirs()) {
    footer += "  " + dir + "\n";
  }
  footer += "Now: " + Resources::AssetsDir() + "\n";
  footer += "The player record and preferences live in " + CommandLine::DefaultDataDir() +
            " unless --data-dir says otherwise.";
  return footer;
}

constexpr int64_t MAX_FRAMES = 1'000'000'000;  // over six months of play at 60 frames a second
// Small enough that the cast to int in Parse keeps the value.
constexpr int64_t MAX_REPORT_FRAMES = 1'000'000;

// text as a whole number from min to max; otherwise one line naming the option and the range,
// and false.
bool ParseRanged(const char* option, const std::string& text, int64_t min, int64_t max,
                 int64_t& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that is no digit, so ptr == end is what refuses "12x",
  // and ec reports a number too large for int64_t. value may already be overwritten when this
  // fails: "0" for a range from 1 leaves 0 in it, so callers must not use it after false.
  if (ec == std::errc() && ptr == end && !text.empty() && value >= min && value <= max) {
    return true;
  }
  std::cerr << "liftload: " << option << " takes a whole number from " << min << " to " << max
            << " (see --help)\n";
  return false;
}

// Why the data directory cannot hold the record, or "" when it can (it exists as a writable
// directory, or can be made inside the nearest existing one). Nothing is created here.
std::string DataDirProblem(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) {
      return "is a file, not a directory";
    }
    // Making files in a directory takes both the write and the search permission, hence the two
    // flags.
    return ::access(path.c_str(), W_OK | X_OK) == 0 ? "" : "is not writable";
  }
  // errno still belongs to the stat above, so no other system call may come between.
  if (errno == ENOTDIR) {
    return "lies under a file";
  }
  if (errno != ENOENT) {
    return std::strerror(errno);  // a name the system refuses (too long, ...)
  }
  std::string ancestor = path;
  while (true) {
    // The search skips the last character, so that a trailing slash does not count as a step up:
    // "a/b/" becomes "a" at once, not "a/b".
    std::size_t slash = ancestor.find_last_of('/', ancestor.size() > 1 ? ancestor.size() - 2 : 0);
    // Without a slash the path is relative and its parent is the working directory: "saves/new"
    // goes to "saves" and then to ".". A slash at position 0 leaves the root, since substr would
    // give an empty name.
    ancestor = slash == std::string::npos ? "." : slash == 0 ? "/" : ancestor.substr(0, slash);
    if (::stat(ancestor.c_str(), &info) == 0) {
      break;
    }
    // "." and "/" have no parent to try, so the climb ends there even when stat fails; without
    // this the loop would not end.
    if (errno != ENOENT || ancestor == "." || ancestor == "/") {
      return errno == ENOTDIR ? "lies under a file" : std::strerror(errno);
    }
  }
  if (!S_ISDIR(info.st_mode)) {
    return "lies under a file";
  }
  // Only the nearest existing ancestor matters, as the missing levels would be made inside it: for
  // "/data/games/new" with just "/data" present, "/data" must be writable.
  return ::access(ancestor.c_str(), W_OK | X_OK) == 0
             ? ""
             : "cannot be created: " + ancestor + " is not writable";
}

// Each side has two to five digits and no leading zero, so it lies between 10 and 99999 and stoi
// cannot overflow. "540x960" gives 540 and 960; a text that does not match leaves width and height
// as they were.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  static const std::regex pattern(R"(^([1-9][0-9]{1,4})x([1-9][0-9]{1,4})$)");
  std::smatch match;
  if (!std::regex_match(text, match, pattern)) {
    return false;
  }
  width = std::stoi(match[1].str());
  height = std::stoi(match[2].str());
  return true;
}

// "L,T,R,B": four whole pixels of the 1080 x 1920 canvas that leave some of it safe.
bool ParseSafeArea(const std::string& text, std::array<int, 4>& insets) {
  static const std::regex pattern(R"(^([0-9]{1,4}),([0-9]{1,4}),([0-9]{1,4}),([0-9]{1,4})$)");
  std::smatch match;
  if (!std::regex_match(text, match, pattern)) {
    return false;
  }
  for (std::size_t i = 0; i < insets.size(); ++i) {
    insets[i] = std::stoi(match[i + 1].str());
  }
  // Opposite insets are added, and each sum must stay below the canvas side: "0,80,0,60" leaves
  // 1920 - 140 = 1780 rows, while "540,0,540,0" is refused because 1080 is not below 1080. insets
  // is filled even when the answer is false.
  return insets[0] + insets[2] < 1080 && insets[1] + insets[3] < 1920;
}

// The option among args whose value is missing because the word after it is another option
// ("--lang --frames 3"), which the parser would take as the value; "" when there is none.
std::string OptionMissingItsValue(const CLI::App& app, const std::vector<std::string>& args) {
  auto isOption = [](const std::string& word) {
    // A dash before a digit marks a negative number, so "--frames -5" is not reported as lacking
    // its value. The cast is needed because isdigit is undefined for negative char values.
    return word.size() > 1 && word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1]));
  };
  // Starts after the program name and stops before the last word, which has no follower; an option
  // standing last is left to the parser. Adding to i instead of subtracting from size() keeps an
  // empty args from wrapping around.
  for (std::size_t i = 1; i + 1 < args.size(); ++i) {
    // "--lang=en" carries its value in the same word, so the next word says nothing about it.
    if (!isOption(args[i]) || args[i].find('=') != std::string::npos) {
      continue;
    }
    const CLI::Option* option = app.get_option_no_throw(args[i]);
    // Flags expect no items, so "--debug --headless" passes. A value that itself begins with a
    // dash and a letter has to be written in the "=" form.
    if (option != nullptr && option->get_items_expected_min() > 0 && isOption(args[i + 1])) {
      return args[i];
    }
  }
  return "";
}

}  // namespace

ParseResult CommandLine::Parse(const std::vector<std::string>& args) {
  Options options;
  CLI::App app{"Lift Load: drag people into elevators until every elevator is exactly full."};
  app.footer(ResourcesFooter());
  app.set_version_flag("--version", std::string("liftload ") + LIFTLOAD_VERSION);
  app.add_flag("--headless", options.headless, "Run without a window (tests and automation)");
  app.add_option("--data-dir", options.dataDir, "Directory of the player record and preferences");
  app.add_option("--external-dir", options.externalDir,
                 "Directory of an older player record to migrate (default: DATA-DIR/external)");
  // The numbers are read as text so that ParseRanged can check them and word the message. The
  // parser keeps references to these local strings, so they must live until app.parse has
  // returned.
  std::string frames;
  app.add_option("--frames", frames, "Run this many frames (0 to 1000000000), then exit")
      ->type_name("N");
  std::string seed;
  app.add_option("--seed", seed, "Seed of the shared random source (0 to 4294967295)")
      ->type_name("N");
  app.add_option("--script", options.script, "Run an automation script (see README)")
      ->check(CLI::ExistingFile);
  app.add_option("--lang", options.lang, "Language of the texts, overriding the system's")
      ->check(CLI::IsMember({"en", "ja"}));
  app.add_flag("--debug", options.debug, "Show the debug panel during stages");
  std::string window;
  app.add_option("--window", window,
                 "Window size as WIDTHxHEIGHT (default: the last run's, else 540x960); with "
                 "--headless the screen's (default 1080x1920)");
  app.add_flag("--fullscreen", options.fullscreen, "Start in full screen (F11 toggles)");
  app.add_flag("--script-real-time", options.scriptRealTime,
               "With --script in a window: play at the clock's pace, as a player would");
  std::string reportFrames;
  app.add_option("--report-frames", reportFrames,
                 "Print median and 99th-percentile frame times over N frames (1 to 1000000), "
                 "then exit")
      ->type_name("N");

  app.add_option("--ads", options.ads,
                 "Ads of the house network: ok, fail (every load fails) or off (none, no banner)")
      ->check(CLI::IsMember({"ok", "fail", "off"}));
  std::string safeArea;
  app.add_option("--safe-area", safeArea,
                 "Simulate a phone's insets L,T,R,B in pixels of the 1080x1920 canvas");

  // Has to come after the last add_option, because it looks the options up in app, and before
  // app.parse, which would accept the following option as the value.
  if (const std::string option = OptionMissingItsValue(app, args); !option.empty()) {
    std::cerr << "liftload: " << option << " needs a value (see --help)\n";
    return {std::nullopt, 2};
  }
  // The parser takes its words from the back of the vector, so they are handed over last first:
  // "liftload --seed 7" becomes "7", "--seed", with the program name at the end to be dropped.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  if (!reversed.empty()) {
    reversed.pop_back();  // the program name
  }
  // Help and version arrive as exceptions derived from ParseError, so their handlers must stand
  // before the general one; after it, --help would end as an error with code 2.
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return {std::nullopt, 0};
  } catch (const CLI::CallForVersion&) {
    std::cout << app.version() << "\n";
    return {std::nullopt, 0};
  } catch (const CLI::ParseError& error) {
    std::cerr << "liftload: " << error.what() << " (see --help)\n";
    return {std::nullopt, 2};
  }
  if (!window.empty() && !ParseWindowSize(window, options.windowWidth, options.windowHeight)) {
    std::cerr << "liftload: --window takes WIDTHxHEIGHT, for example 540x960 (see --help)\n";
    return {std::nullopt, 2};
  }
  options.windowSizeGiven = !window.empty();
  if (!safeArea.empty()) {
    std::array<int, 4> insets{};
    if (!ParseSafeArea(safeArea, insets)) {
      std::cerr << "liftload: --safe-area takes L,T,R,B in pixels of the 1080x1920 canvas, for "
                   "example 0,80,0,60, leaving part of the screen safe (see --help)\n";
      return {std::nullopt, 2};
    }
    options.safeArea = insets;
  }
  int64_t number = 0;
  // Asking the parser for the count, not the text for emptiness, means that an empty value is
  // refused by ParseRanged. When the option is absent, options.frames stays unset and the front
  // end picks its own default.
  if (app.count("--frames") > 0) {
    if (!ParseRanged("--frames", frames, 0, MAX_FRAMES, number)) {
      return {std::nullopt, 2};
    }
    options.frames = number;
  }
  if (app.count("--seed") > 0) {
    if (!ParseRanged("--seed", seed, 0, UINT32_MAX, number)) {
      return {std::nullopt, 2};
    }
    // The range ends at UINT32_MAX, so the cast loses nothing.
    options.seed = static_cast<uint32_t>(number);
  }
  if (app.count("--report-frames") > 0) {
    if (!ParseRanged("--report-frames", reportFrames, 1, MAX_REPORT_FRAMES, number)) {
      return {std::nullopt, 2};
    }
    options.reportFrames = static_cast<int>(number);
  }
  if (app.count("--data-dir") > 0) {
    // An empty name would fall back to the player's real data: refused, like a bad one.
    const std::string problem =
        options.dataDir.empty() ? "is empty" : DataDirProblem(options.dataDir);
    if (!problem.empty()) {
      std::cerr << "liftload: --data-dir \"" << options.dataDir << "\" " << problem
                << " (see --help)\n";
      return {std::nullopt, 2};
    }
  }
  return {options, 0};
}

std::string CommandLine::DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty or relative value is passed over; a relative one would make the folder depend on
  // where the game was started.
  if (xdg != nullptr && xdg[0] == '/') {
    return std::string(xdg) + "/liftload";
  }
  const char* home = std::getenv("HOME");
  // Without HOME the record goes below the working directory, in "./.local/share/liftload".
  return std::string(home != nullptr ? home : ".") + "/.local/share/liftload";
}

}  // namespace liftload
