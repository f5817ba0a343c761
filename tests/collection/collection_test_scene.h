#pragma once

#include <memory>
#include <optional>
#include <string>

#include "collection/character_find_controller.h"
#include "collection/character_list_controller.h"
#include "data/user_data.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/game_object.h"
#include "platform/rewarded_video_client.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/fake_video.h"
#include "support/game/game_test_scene.h"

namespace liftload::testing {

// The whole game with the title up and the collection one tap away.
class CollectionTestScene {
 public:
  // On a screen of this size (the headless default unless told).
  explicit CollectionTestScene(glm::ivec2 screen = HeadlessDevice::kDefaultScreen)
      : game("en", screen) {}
  ~CollectionTestScene() { RewardedVideoClient::SetInstance(nullptr); }
  CollectionTestScene(const CollectionTestScene&) = delete;
  CollectionTestScene& operator=(const CollectionTestScene&) = delete;

  // Builds the scene and lets the title come up; the test's video then stands in for the
  // house network's, which the ad controller put in place on its first frame.
  void Start() {
    game.Build();
    game.Advance(1.2f);
    RewardedVideoClient::SetInstance(video);
  }

  CharacterListController& list() { return *game.built().characterListController; }
  CharacterFindController& find() { return *list().characterFindController; }
  UserData& record() { return game.record(); }

  GameObject& At(const std::string& path) { return game.Element(path); }
  void Tap(const std::string& path) { game.Tap(At(path)); }
  // Needs the title screen to be up, as the button belongs to it.
  void OpenList() { Tap("Canvas/TitleUI/Buttons/ButtonCollection"); }

  GameObject& ListUI() { return At("Canvas/CharacterListUI"); }
  GameObject& FindUI() { return At("Canvas/CharacterFindUI"); }
  std::string TextOf(const std::string& path) { return At(path).GetComponent<Text>()->text; }
  // Takes the parents into account, so an active button on a hidden screen does not count as
  // shown.
  bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }
  bool Pressable(const std::string& path) { return At(path).GetComponent<Button>()->interactable; }

  // Changes the record alone and not the text on screen, so tests call it before the list opens.
  void SetCoins(int coins) { record().coins = coins; }
  // No value stores the earliest date, which counts as never watched; 1.0 stores the time one hour
  // ago.
  void SetLastVideo(std::optional<double> hoursAgo) {
    record().timeLastWatchMovie =
        hoursAgo ? Clock::Now().AddHours(-*hoursAgo) : DateTime::MinValue();
  }
  void UnlockAll() {
    for (auto& flags : *record().listIsUnlockCharacters) {
      for (size_t k = 0; k < flags->size(); ++k) {
        (*flags)[k] = true;
      }
    }
  }
  bool Unlocked(int weightClass, int model) {
    return (*(*record().listIsUnlockCharacters)[static_cast<size_t>(
        weightClass)])[static_cast<size_t>(model)];
  }

  // Declared before the game and therefore destroyed after it.
  std::shared_ptr<FakeVideo> video = std::make_shared<FakeVideo>();
  GameTestScene game;
};

}  // namespace liftload::testing
