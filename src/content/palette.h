#pragma once

#include <array>
#include <glm/glm.hpp>

#include "platform/render/scene_light.h"

namespace liftload {

// The colours of the 3D scene (RGBA, 0..1): soft pastels for clothes and walls, warm floors,
// light brushed metal for the elevators, a few saturated accents. Models, the stage set and the
// building take their colours from here so that the whole scene reads as one friendly look.
class Palette {
 public:
  // Skin tones, light to deep.
  static constexpr glm::vec4 SKIN_PALE{1.0f, 0.88f, 0.79f, 1.0f};
  static constexpr glm::vec4 SKIN_LIGHT{0.98f, 0.80f, 0.67f, 1.0f};
  static constexpr glm::vec4 SKIN_TAN{0.88f, 0.66f, 0.49f, 1.0f};
  static constexpr glm::vec4 SKIN_BROWN{0.68f, 0.47f, 0.33f, 1.0f};
  static constexpr glm::vec4 SKIN_DEEP{0.47f, 0.32f, 0.24f, 1.0f};

  // Hair.
  static constexpr glm::vec4 HAIR_BLACK{0.17f, 0.15f, 0.17f, 1.0f};
  static constexpr glm::vec4 HAIR_BROWN{0.42f, 0.27f, 0.18f, 1.0f};
  static constexpr glm::vec4 HAIR_CHESTNUT{0.62f, 0.36f, 0.21f, 1.0f};
  static constexpr glm::vec4 HAIR_BLONDE{0.96f, 0.81f, 0.50f, 1.0f};
  static constexpr glm::vec4 HAIR_GINGER{0.86f, 0.46f, 0.23f, 1.0f};
  static constexpr glm::vec4 HAIR_GREY{0.74f, 0.74f, 0.76f, 1.0f};

  // Clothes and props.
  static constexpr glm::vec4 CORAL{0.96f, 0.50f, 0.46f, 1.0f};
  static constexpr glm::vec4 TOMATO{0.90f, 0.32f, 0.30f, 1.0f};
  static constexpr glm::vec4 ORANGE{0.98f, 0.60f, 0.26f, 1.0f};
  static constexpr glm::vec4 SUNFLOWER{0.99f, 0.80f, 0.30f, 1.0f};
  static constexpr glm::vec4 LEMON{0.99f, 0.93f, 0.55f, 1.0f};
  static constexpr glm::vec4 MINT{0.56f, 0.86f, 0.71f, 1.0f};
  static constexpr glm::vec4 FOREST{0.28f, 0.52f, 0.37f, 1.0f};
  static constexpr glm::vec4 OLIVE{0.56f, 0.60f, 0.34f, 1.0f};
  static constexpr glm::vec4 TEAL{0.26f, 0.63f, 0.65f, 1.0f};
  static constexpr glm::vec4 SKY{0.52f, 0.74f, 0.96f, 1.0f};
  static constexpr glm::vec4 DENIM{0.33f, 0.46f, 0.67f, 1.0f};
  static constexpr glm::vec4 NAVY{0.22f, 0.29f, 0.49f, 1.0f};
  static constexpr glm::vec4 LAVENDER{0.73f, 0.63f, 0.91f, 1.0f};
  static constexpr glm::vec4 PLUM{0.56f, 0.33f, 0.53f, 1.0f};
  static constexpr glm::vec4 ROSE{0.97f, 0.67f, 0.77f, 1.0f};
  static constexpr glm::vec4 KHAKI{0.79f, 0.71f, 0.53f, 1.0f};
  static constexpr glm::vec4 STRAW{0.94f, 0.83f, 0.54f, 1.0f};
  static constexpr glm::vec4 BROWN{0.51f, 0.35f, 0.23f, 1.0f};
  static constexpr glm::vec4 CHOCOLATE{0.36f, 0.24f, 0.17f, 1.0f};
  static constexpr glm::vec4 CREAM{0.99f, 0.96f, 0.89f, 1.0f};
  static constexpr glm::vec4 WHITE{0.97f, 0.97f, 0.97f, 1.0f};
  static constexpr glm::vec4 SILVER{0.78f, 0.80f, 0.84f, 1.0f};
  static constexpr glm::vec4 CHARCOAL{0.29f, 0.30f, 0.34f, 1.0f};
  static constexpr glm::vec4 GOLD{0.95f, 0.77f, 0.36f, 1.0f};
  static constexpr glm::vec4 INK{0.13f, 0.13f, 0.17f, 1.0f};  // eyes, lenses, moustaches
  static constexpr glm::vec4 BLUSH{0.98f, 0.62f, 0.60f, 1.0f};

  // The stage set.
  static constexpr glm::vec4 FLOOR_LIGHT{0.96f, 0.92f, 0.85f, 1.0f};
  static constexpr glm::vec4 FLOOR_DARK{0.91f, 0.86f, 0.78f, 1.0f};
  static constexpr glm::vec4 RUG{0.88f, 0.94f, 0.91f, 1.0f};
  static constexpr glm::vec4 RUG_BORDER{0.72f, 0.85f, 0.80f, 1.0f};
  static constexpr glm::vec4 WALL{1.0f, 0.96f, 0.90f, 1.0f};
  static constexpr glm::vec4 WALL_LOW{0.80f, 0.89f, 0.86f, 1.0f};  // wainscot under the rail
  static constexpr glm::vec4 WALL_TRIM{0.87f, 0.81f, 0.73f, 1.0f};
  static constexpr glm::vec4 WINDOW{0.78f, 0.90f, 1.0f, 1.0f};
  static constexpr glm::vec4 ELEVATOR_METAL{0.88f, 0.91f, 0.95f, 1.0f};
  static constexpr glm::vec4 ELEVATOR_METAL_DARK{0.74f, 0.78f, 0.85f, 1.0f};
  static constexpr glm::vec4 ELEVATOR_FLOOR{0.86f, 0.88f, 0.92f, 1.0f};
  static constexpr glm::vec4 ELEVATOR_MAT{0.97f, 0.94f, 0.88f, 1.0f};

  // The building behind the menus.
  static constexpr glm::vec4 LOBBY_TILE_LIGHT{0.97f, 0.93f, 0.86f, 1.0f};
  static constexpr glm::vec4 LOBBY_TILE_DARK{0.92f, 0.87f, 0.79f, 1.0f};
  static constexpr glm::vec4 HALL_FLOOR{0.93f, 0.94f, 0.96f, 1.0f};
  static constexpr glm::vec4 HALL_CARPET{0.60f, 0.76f, 0.86f, 1.0f};
  static constexpr glm::vec4 HALL_CARPET_BORDER{0.46f, 0.61f, 0.74f, 1.0f};
  static constexpr glm::vec4 LOBBY_RUG{0.99f, 0.84f, 0.76f, 1.0f};
  static constexpr glm::vec4 SHAFT{0.84f, 0.87f, 0.92f, 1.0f};
  // Steel leaves and frames dark enough against the cream walls that a shut door reads from the
  // title view, and an open one shows its lit car.
  static constexpr glm::vec4 DOOR{0.55f, 0.60f, 0.68f, 1.0f};
  static constexpr glm::vec4 DOOR_FRAME{0.34f, 0.38f, 0.46f, 1.0f};
  static constexpr glm::vec4 TERRACOTTA{0.86f, 0.53f, 0.39f, 1.0f};
  static constexpr glm::vec4 LEAF{0.42f, 0.70f, 0.45f, 1.0f};
  static constexpr glm::vec4 WOOD{0.79f, 0.61f, 0.43f, 1.0f};
  static constexpr glm::vec4 DOORMAT{0.72f, 0.58f, 0.50f, 1.0f};

  // One frame colour per elevator, so that the player can tell them apart at a glance.
  static const std::array<glm::vec4, 6>& ElevatorAccents();

  // The light over the whole scene: a warm sun high on the right behind the viewer, a cool sky
  // and a brown ground bounce, so that every face of a low-poly model reads apart.
  static SceneLight Daylight();

  // The colour darker (factor below 1) or lighter towards white (factor above 1); alpha kept.
  static glm::vec4 Shade(const glm::vec4& color, float factor);
  static glm::vec4 WithAlpha(const glm::vec4& color, float alpha);
};

}  // namespace liftload
