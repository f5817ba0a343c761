// The command line on any words (the input split at NUL bytes): it ends in options within
// their ranges, or in exit code 0 (help, version) or 2 (a bad option or value), never anything
// else.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

constexpr std::size_t MAX_WORDS = 16;

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args{"liftload"};
  std::string word;
  for (size_t i = 0; i < size && args.size() < MAX_WORDS; ++i) {
    if (data[i] == 0) {
      args.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  if (!word.empty() && args.size() < MAX_WORDS) {
    args.push_back(word);
  }
  const liftload::ParseResult result = liftload::CommandLine::Parse(args);
  if (!result.options) {
    Check(result.exitCode == 0 || result.exitCode == 2);
    return 0;
  }
  const liftload::Options& o = *result.options;
  Check(result.exitCode == 0);
  Check(!o.frames || (*o.frames >= 0 && *o.frames <= 1'000'000'000));
  Check(!o.reportFrames || (*o.reportFrames >= 1 && *o.reportFrames <= 1'000'000));
  Check(o.lang.empty() || o.lang == "en" || o.lang == "ja");
  Check(o.ads == "ok" || o.ads == "fail" || o.ads == "off");
  Check(o.windowWidth >= 10 && o.windowHeight >= 10);
  return 0;
}
