#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

namespace liftload {

// The title card of the result screen: the clear title with the coin notice under it on a
// first clear, the title alone on a replay (which earns nothing). The card keeps its top edge
// and wraps what it shows, so that a replay leaves no empty band where the notice would be.
// Sits on the card; follows the notice's shown state before every picture.
class ResultTitleCard : public Component {
 public:
  // Where the card's centre and the title's lie, and how tall the card is (canvas units, in
  // the card's parent).
  struct Arrangement {
    float cardY = 0.0f;
    float cardHeight = 0.0f;
    float titleY = 0.0f;
  };

  // Set by the scene.
  Ref<GameObject> title;
  Ref<GameObject> coins;
  Arrangement withCoins;
  Arrangement titleOnly;

  void Start() override;
  void LateUpdate() override;

 private:
  void Arrange();
};

}  // namespace liftload
