#pragma once

#include <array>

#include "platform/ref.h"

namespace liftload {

class Button;
class Camera;
class CharacterFindController;
class CharacterListController;
class GameObject;
class Scene;

// The character collection and the reveal of a new character:
//
//   Canvas/CharacterListUI        the collection's interface
//     TextTitle, Coin/Text         the heading and the player's coins
//     CharacterList/TabButtons/Button20 .. Button120   one tab a weight class, caption "Text"
//                                  (the kilogram caption; tabs but the first at scale 0.8)
//     ButtonFind/Text, ButtonMovie/Text   one place: the screen shows one of them at a time
//     ButtonTitle                  back to the title
//   Canvas/CharacterFindUI        the reveal: a "NEW!" ribbon and ButtonList, back to the list
//   CharacterList                 the controllers' object, parent of the shelves and of
//     LabelNew                     the gold marker put on a character just found
//   ShelfCamera                   looks at the shelf, high above the building, while it shows
//   <main camera>/Spotlight       a soft glow in front of the camera during the reveal
//
// The shelf lies in world space at depth 12, rows from height 82.3 down, three columns.
class CollectionLayout {
 public:
  static constexpr int CLASSES = 8;

  struct Built {
    Ref<GameObject> characterListUI;
    Ref<GameObject> characterFindUI;
    std::array<Ref<Button>, CLASSES> tabButtons;
    Ref<Button> buttonFind;
    Ref<Button> buttonMovie;
    Ref<Button> buttonTitle;
    Ref<Button> buttonList;
    Ref<GameObject> collection;  // "CharacterList"
    Ref<Camera> shelfCamera;
    Ref<GameObject> spotLight;
  };

  // The two panels under the canvas (hidden), the controllers' object with its marker, the
  // shelf camera (off) and the spotlight under the main camera (off).
  static Built Build(Scene& scene, GameObject& canvas, Camera& mainCamera);
  // Adds the two controllers to the collection object, hands them their panels and binds the
  // buttons. Call before the scene wakes.
  static void Connect(const Built& built, CharacterListController& list,
                      CharacterFindController& find);
};

}  // namespace liftload
