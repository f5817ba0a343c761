#include "backends/web/web_page.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace liftload {

namespace {

struct FreeDeleter {
  void operator()(char* text) const { std::free(text); }
};

std::string TakeString(char* text) {
  std::unique_ptr<char, FreeDeleter> owned(text);
  return owned ? std::string(owned.get()) : std::string();
}

}  // namespace

std::string WebPage::PreferredLanguage() {
  // clang-format off
  const int japanese = EM_ASM_INT({
    const languages = navigator.languages && navigator.languages.length
                          ? navigator.languages
                          : [navigator.language || ""];
    for (const language of languages) {
      const lower = String(language).toLowerCase();
      if (lower.startsWith("ja"))
        return 1;
      if (lower.startsWith("en"))
        return 0;
    }
    return 0;
  });
  // clang-format on
  return japanese != 0 ? "ja" : "en";
}

glm::vec4 WebPage::SafeAreaInsets() {
  // The page keeps a hidden element padded by the insets (see index.html); reading its
  // computed padding gives them in CSS pixels, as they are after a rotation too.
  auto inset = [](int side) {
    // clang-format off
    return static_cast<float>(EM_ASM_DOUBLE(
        {
          const probe = document.getElementById("safe-area-probe");
          if (!probe)
            return 0;
          const style = getComputedStyle(probe);
          const name = "paddingLeft paddingTop paddingRight paddingBottom".split(" ")[$0];
          const value = parseFloat(style[name]);
          return isFinite(value) ? value : 0;
        },
        side));
    // clang-format on
  };
  return {inset(0), inset(1), inset(2), inset(3)};
}

float WebPage::DevicePixelRatio() {
  // clang-format off
  return static_cast<float>(EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; }));
  // clang-format on
}

std::string WebPage::QueryParameter(const std::string& name) {
  // clang-format off
  return TakeString(reinterpret_cast<char*>(static_cast<std::uintptr_t>(EM_ASM_INT(
      {
        const value = new URLSearchParams(location.search).get(UTF8ToString($0));
        return value == null ? 0 : allocateUTF8(value);
      },
      name.c_str()))));
  // clang-format on
}

void WebPage::ShowGame() {
  // clang-format off
  EM_ASM({
    if (Module.onGameShown)
      Module.onGameShown();
  });
  // clang-format on
}

}  // namespace liftload
