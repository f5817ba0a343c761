/*
 * On every update, turns the device's safe area and the banner height into the camera's topInset.
 * The anchors come from SafeAreaApplier, so the picture and the UI share one calculation.
 */
#include "screens/safe_area_camera.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/screen_shape.h"
#include "screens/safe_area_applier.h"
#include "services/ad_controller.h"

namespace liftload {

void SafeAreaCamera::Update() {
  Engine* engine = Engine::Current();
  Camera* camera = GetComponent<Camera>();
  if (engine == nullptr || camera == nullptr) {
    return;
  }
  const glm::ivec2 screen = engine->device().ScreenSize();
  const float banner =
      AdController::instance != nullptr ? AdController::instance->GetBannerViewHeight() : 0.0f;
  camera->topInset = TopShare(engine->device().SafeArea(), screen.x, screen.y, banner);
}

float SafeAreaCamera::TopShare(const ScreenRect& safeAreaFromTop, int screenWidth, int screenHeight,
                               float bannerHeight) {
  const glm::ivec2 screen{screenWidth, screenHeight};
  const SafeAreaApplier::Anchors anchors = SafeAreaApplier::Compute(
      SafeAreaApplier::FromBottom(safeAreaFromTop, screen), screen, bannerHeight);
  const float covered = 1.0f - anchors.max.y;
  const float elongation = ScreenShape::Elongation(glm::vec2(screen));
  // The framing takes 1/elongation of the height and half the rest lies above it. At an elongation
  // of 1.25 that is (1 - 0.8) / 2 = 0.1, so a covered share of 0.15 gives 0.05.
  const float roomAbove = (1.0f - 1.0f / elongation) * 0.5f;
  // Cover smaller than the free room gives a negative difference, held at 0 so that the picture is
  // not moved up.
  return std::clamp(covered - roomAbove, 0.0f, 1.0f);
}

}  // namespace liftload
