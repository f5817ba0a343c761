#pragma once

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/rewarded_video_client.h"
#include "platform/scene.h"
#include "services/rewarded_video_rule.h"

namespace liftload {

class Button;
class Camera;
class CharacterFindController;
class CharacterGenerator;
class Text;
class TitleController;
class Transform;
class UserData;

// The collection screen: every character model of the game on a shelf by weight class, one
// tab a class, slowly turning figures in their own colours once found and black silhouettes
// until then. Coins find the next model in a fixed order, which the reveal then walks out of
// an elevator of the building; a player short of coins may watch a rewarded video instead.
class CharacterListController : public Component {
 public:
  static constexpr int FIND_COST = 10;
  static constexpr int VIDEO_REWARD = RewardedVideoRule::REWARD;
  static constexpr double VIDEO_SPACING_HOURS = RewardedVideoRule::SPACING_HOURS;
  static constexpr int CLASSES = 8;
  // The weight classes in kilograms: lower and upper bound.
  static constexpr std::array<std::array<int, 2>, CLASSES> listWeights = {
      {{20, 40}, {40, 50}, {50, 60}, {60, 70}, {70, 80}, {80, 100}, {100, 120}, {120, 150}}};
  // Tab captions in pounds use this factor on the class bounds (body weights use 2.2).
  static constexpr float CAPTION_POUNDS_FACTOR = 2.5f;
  // Reference point of the shelf: its height and depth place the rows.
  static constexpr glm::vec3 characterPosition{-1.0f, 79.3f, 12.0f};
  static inline const glm::quat characterRotation =
      glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  static constexpr glm::vec4 SILHOUETTE{0.0f, 0.0f, 0.0f, 1.0f};
  static constexpr glm::vec4 FOUND_TINT{0.8f, 0.8f, 0.8f, 1.0f};

  // Set by the scene.
  Ref<TitleController> titleController;
  Ref<GameObject> characterListUI;
  // The camera that looks at the shelf; on while a shelf is on display, with the main camera
  // off meanwhile (none: the main camera stays on).
  Ref<Camera> shelfCamera;

  // Found when created.
  Ref<CharacterGenerator> characterGenerator;
  Ref<CharacterFindController> characterFindController;
  UserData* userData = nullptr;
  Ref<GameObject> orgUI;
  Transform* _transform = nullptr;
  Transform* _transformUI = nullptr;
  std::array<Ref<GameObject>, CLASSES> listRootOfCharacters;
  Ref<GameObject> labelNew;
  Ref<Text> textCoins;
  Ref<Button> buttonFind;
  Ref<Text> textButtonFind;
  Ref<Button> buttonMovie;
  Ref<Text> textButtonMovie;
  std::array<Ref<GameObject>, CLASSES> tabButtons;
  bool isPound = false;
  int currentTab = 0;

  void Awake() override;
  void Start() override;
  // While the list is open the movie button follows the video's loaded state: a video that
  // closed early is being loaded again, and its button comes back the moment it is ready.
  void Update() override;

  void ShowCharacterList(Ref<GameObject> _orgUI);
  void OnClickTabButton(int index);
  void OnClickFind();
  void OnClickMovie();
  void OnClickTitle();
  void HandleRewardBasedVideoRewarded(RewardedVideoClient& sender,
                                      const RewardedVideoClient::Reward& args);
  void InitTabButtons();
  void InitCharacters(int indexCurrent, int indexTo);
  void UpdateFindButton();
  bool CheckCompleteCharacters() const;
  Scene::Template UnlockNewCharacter();

  // The caption of tab i in kilograms or, with the pounds factor, in pounds.
  static std::string TabCaption(int weightClass, bool pounds);
  // A rewarded video may be offered now: the spacing since the last paid one has passed (on
  // this screen or the hint screen) and the ad network has one loaded.
  bool IsVideoOffered() const;
  // The shelf's place for model k of a class on a screen of this width / height.
  static glm::vec3 ShelfPosition(int k, float screenAspect);
  // Width / height of the screen's framing as it is now (ScreenShape::Framing: a taller screen
  // counts as its 9:16 middle; the reference portrait without an engine): the shelf and the
  // camera that shows it are laid out for it.
  static float ScreenAspect();

 private:
  Ref<GameObject> BuildShelf(int weightClass);
  void ShowShelf(int weightClass, bool shown);
  void ShowCoins();
  bool IsUnlocked(int weightClass, int model) const;
  void SetUnlocked(int weightClass, int model);
  int ModelCount(int weightClass) const;

  // The movie button is the offer now: too few coins to find one and a video offered.
  bool IsMovieTheOffer() const;

  Ref<Camera> restMainCamera_;  // the main camera, switched off while the shelf shows
  bool movieOffered_ = false;   // what UpdateFindButton last chose
};

}  // namespace liftload
