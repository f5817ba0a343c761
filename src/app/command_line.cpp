#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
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
  app.add_option("--frames", options.frames, "Run this many frames, then exit")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--seed", options.seed, "Seed of the shared random source");
  app.add_option("--script", options.script, "Run an automation script (see README)")
      ->check(CLI::ExistingFile);
  app.add_option("--lang", options.lang, "Language of the texts, overriding the system's")
      ->check(CLI::IsMember({"en", "ja"}));
  app.add_flag("--debug", options.debug, "Show the debug panel during stages");
  std::string window;
  app.add_option("--window", window,
                 "Window size as WIDTHxHEIGHT (default: the last run's, else 540x960)");
  app.add_flag("--fullscreen", options.fullscreen, "Start in full screen (F11 toggles)");
  app.add_option("--report-frames", options.reportFrames,
                 "Print median and 99th-percentile frame times over N frames, then exit")
      ->check(CLI::PositiveNumber);

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  if (!reversed.empty()) {
    reversed.pop_back();  // the program name
  }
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
  return {options, 0};
}

std::string CommandLine::DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    return std::string(xdg) + "/liftload";
  }
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : ".") + "/.local/share/liftload";
}

}  // namespace liftload
