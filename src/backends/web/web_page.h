#pragma once

#include <glm/glm.hpp>
#include <string>

namespace liftload {

// What the page around the game tells it: the browser's languages, the screen's safe area
// (env(safe-area-inset-*)), the device pixel ratio, the address's query.
class WebPage {
 public:
  // "ja" when Japanese comes before English in navigator.languages, else "en".
  static std::string PreferredLanguage();
  // The insets of the screen's notches and bars, left, top, right, bottom, in CSS pixels.
  static glm::vec4 SafeAreaInsets();
  static float DevicePixelRatio();
  // The query parameter NAME of the page's address ("" when there is none).
  static std::string QueryParameter(const std::string& name);
  // Takes the loading bar off the page: the first picture is up.
  static void ShowGame();
};

}  // namespace liftload
