/*
 * Turns the device's safe area and the banner height into fractions of the screen and writes them
 * to the anchors of its own rectangle. Awake and Start share one flag, so whichever applies first
 * settles it. The two static functions keep no state and work in sequence: flip the y axis, then
 * divide by the screen size.
 */
#include "screens/safe_area_applier.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"
#include "services/ad_controller.h"

namespace liftload {

void SafeAreaApplier::Awake() {
  if (AdController::instance == nullptr || AdController::instance->banner() != nullptr) {
    Apply();
  }
}

void SafeAreaApplier::Start() {
  if (!applied_) {
    Apply();
  }
}

void SafeAreaApplier::Apply() {
  // Set before the checks below, so an attempt that finds no engine or rectangle is not repeated
  // by Start.
  applied_ = true;
  Engine* engine = Engine::Current();
  RectTransform* rect = GetComponent<RectTransform>();
  if (engine == nullptr || rect == nullptr) {
    return;
  }
  const glm::ivec2 screen = engine->device().ScreenSize();
  const ScreenRect safe = FromBottom(engine->device().SafeArea(), screen);
  // A run without ads has no controller, and so no banner to keep clear of.
  const float banner =
      AdController::instance != nullptr ? AdController::instance->GetBannerViewHeight() : 0.0f;
  const Anchors anchors = Compute(safe, screen, banner);
  rect->anchorMin = anchors.min;
  rect->anchorMax = anchors.max;
}

SafeAreaApplier::Anchors SafeAreaApplier::Compute(const ScreenRect& safe, glm::ivec2 screen,
                                                  float bannerHeight) {
  const float w = static_cast<float>(screen.x);
  const float h = static_cast<float>(screen.y);
  if (w <= 0.0f || h <= 0.0f) {
    return {{0.0f, 0.0f}, {1.0f, 1.0f}};
  }
  // On a screen 2000 high, a safe area from y 40 with height 1900 and a banner of 100 gives 0.02
  // to 0.92.
  return {{safe.x / w, safe.y / h},
          {(safe.x + safe.width) / w, (safe.y + safe.height - bannerHeight) / h}};
}

ScreenRect SafeAreaApplier::FromBottom(const ScreenRect& safe, glm::ivec2 screen) {
  return {safe.x, static_cast<float>(screen.y) - (safe.y + safe.height), safe.width, safe.height};
}

}  // namespace liftload
