#include "content/house_ads_layout.h"

#include <string>

#include "data/user_data.h"
#include "platform/game_object.h"
#include "platform/house_ad_network.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "services/localize.h"

namespace liftload {

namespace {

std::string TextOf(const std::string& key) {
  return Localize::GetString(key).value_or("");
}

std::string Replaced(std::string text, const std::string& value) {
  const std::size_t at = text.find("%1");
  if (at != std::string::npos) {
    text.replace(at, 2, value);
  }
  return text;
}

// The first stage the player has not cleared yet (the last one when all are).
int NextStageToClear() {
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
  texts.badge = TextOf("AD_BADGE");
  texts.countdown = TextOf("AD_REWARD_IN");
  texts.rewardNote = TextOf("AD_REWARD_NOTE");
  texts.creatives = {
      {TextOf("AD_TIP_TITLE"), TextOf("AD_TIP_TEXT")},
      {TextOf("AD_COLLECTION_TITLE"), TextOf("AD_COLLECTION_TEXT")},
      {Replaced(TextOf("AD_STAGE_TITLE"), std::to_string(NextStageToClear())),
       TextOf("AD_STAGE_TEXT")},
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
  network.texts = &Texts;
  return network;
}

}  // namespace liftload
