/*
 * Sets up the ad network object in a scene and supplies the words of its ads. Build creates the
 * object with its own overlay canvas, adds the network component and configures it. The words come
 * from Texts, which reads the localized strings and the player's clear record.
 */
#include "content/house_ads_layout.h"

#include <string>

#include "data/user_data.h"
#include "platform/game_object.h"
#include "platform/house_ad_network.h"
#include "platform/placeholder.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "services/localize.h"

namespace liftload {

namespace {

// The first stage the player has not cleared yet (the last one when all are).
int NextStageToClear() {
  // Entry i belongs to stage i + 1. With clears {1, 1, 0, 0} the loop stops at i = 2 and gives 3;
  // with four cleared stages it gives 4, and an empty list gives 0.
  const std::vector<int32_t>& clears = UserData::GetInstance().clears;
  for (std::size_t i = 0; i < clears.size(); ++i) {
    if (clears[i] == 0) {
      return static_cast<int>(i) + 1;
    }
  }
  return static_cast<int>(clears.size());
}

HouseAdTexts Texts() {
  HouseAdTexts texts;
  texts.badge = Localize::TextOf("AD_BADGE");
  texts.countdown = Localize::TextOf("AD_REWARD_IN");
  texts.rewardNote = Localize::TextOf("AD_REWARD_NOTE");
  texts.creatives = {
      {Localize::TextOf("AD_TIP_TITLE"), Localize::TextOf("AD_TIP_TEXT")},
      {Localize::TextOf("AD_COLLECTION_TITLE"), Localize::TextOf("AD_COLLECTION_TEXT")},
      {Placeholder::Replace(Localize::TextOf("AD_STAGE_TITLE"), std::to_string(NextStageToClear())),
       Localize::TextOf("AD_STAGE_TEXT")},
  };
  return texts;
}

}  // namespace

HouseAdNetwork& HouseAdsLayout::Build(Scene& scene, bool failLoads) {
  GameObject& object = scene.CreateObject("HouseAds");
  object.layer = Layers::UI;
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.renderMode = RenderMode::ScreenSpaceOverlay;
  canvas.sortingOrder = HouseAdNetwork::SORTING_ORDER;
  RectTransform::Of(object);
  HouseAdNetwork& network = object.AddComponent<HouseAdNetwork>();
  network.failLoads = failLoads;
  network.loadSeconds = LOAD_SECONDS;
  // The function itself is handed over, not its result, so language and progress are read when the
  // network asks for the texts.
  network.texts = &Texts;
  return network;
}

}  // namespace liftload
