#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/font_set.h"
#include "platform/ui/text_measurer.h"

namespace liftload {

// Measures lines with the very fonts and runs the UI renderer draws them with (SDL_ttf, which
// needs no window), so that the headless run breaks lines as the window does.
class TtfTextMeasurer : public TextMeasurer {
 public:
  // nullptr when the Latin font is missing (whyNot says which package to install).
  static std::shared_ptr<TtfTextMeasurer> Open(std::string& whyNot);

  float LineWidth(std::string_view line, int fontSize, bool bold) override;
  float LineHeight(int fontSize, bool bold) override;

 private:
  explicit TtfTextMeasurer(std::shared_ptr<FontSet> fonts) : fonts_(std::move(fonts)) {}

  std::shared_ptr<FontSet> fonts_;  // shared with the window's texts
};

}  // namespace liftload
