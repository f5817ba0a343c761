// The script parser on any text: every step it gives must have a name, a line within the
// script and arguments taken from that line; every echo of it must be free of control bytes.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/script_parser.h"

namespace {

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

bool NoControls(const std::string& text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      return false;
    }
  }
  return true;
}

// Names as the runner has them: short words of letters and dashes.
bool IsStep(const std::string& name) {
  if (name.empty() || name.size() > 24) {
    return false;
  }
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || c == '-')) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using liftload::ScriptParser;
  const std::string script(reinterpret_cast<const char*>(data), size);
  std::vector<liftload::ScriptStep> steps;
  ScriptParser::Error error;
  if (!ScriptParser::Parse(script, IsStep, steps, error)) {
    Check(error.line >= 1 && !error.message.empty());
    Check(NoControls(ScriptParser::EscapeControls(error.step)));
    return 0;
  }
  int lastLine = 0;
  for (const liftload::ScriptStep& step : steps) {
    Check(IsStep(step.name) && step.line > lastLine);
    lastLine = step.line;
    Check(step.argumentText.size() <= ScriptParser::MAX_LINE_BYTES);
    for (std::size_t k = 0; k <= step.args.size(); ++k) {
      Check(step.TextAfter(k).size() <= step.argumentText.size());
    }
    Check(NoControls(ScriptParser::EscapeControls(step.argumentText)));
  }
  return 0;
}
