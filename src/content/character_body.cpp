/*
 * Builds a figure's body and its hair as two separate meshes out of simple solids, placed by
 * FigureProportions and coloured by CharacterLook. Body sends one mesh through the helpers for
 * legs, torso, arms and head, while Hair picks its pieces by the look's hairstyle, in most cases
 * on top of a shared cap. Pieces of the head are given in multiples of the head's radius, so they
 * grow and shrink with it. The front of the figure is +z and its right side is +x. AddEyes is
 * public because features that cover the face need a second pair further out.
 */
#include "content/character_body.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "content/character_look.h"
#include "content/figure_proportions.h"
#include "content/palette.h"

namespace liftload {

namespace {

using Cut = ModelMesh::Cut;
using Hair = CharacterLook::Hair;
using Legwear = CharacterLook::Legwear;
using Sleeves = CharacterLook::Sleeves;
// Each leg spans from 0.01 above the floor to 0.01 above the hip, so its top end is buried in the
// torso, which starts 0.01 below the hip.
void AddLegs(ModelMesh& mesh, const FigureProportions& f, const CharacterLook& look) {
  const FigureProportions::Build& b = f.build;
  ModelMesh::Mirrored([&](float side) {
    float x = side * f.legX;
    bool bare = look.legwear == Legwear::Shorts;
    glm::vec4 leg = bare ? look.skin : look.bottom;
    float radius = look.legwear == Legwear::Tights ? b.legRadius * 0.88f : b.legRadius;
    mesh.Disc({x, f.hipY * 0.5f + 0.01f, 0.0f}, radius, f.hipY, leg);
    // The trouser leg runs from about 0.555 to 1.005 of the hip height, over the bare leg and 1.2
    // times as wide.
    if (bare) {
      mesh.Disc({x, f.hipY * 0.78f, 0.0f}, b.legRadius * 1.2f, f.hipY * 0.45f, look.bottom);
    }
    // Centre height and vertical radius are both 0.6 leg radii, so the sole just touches y = 0;
    // change them together.
    mesh.Ellipsoid({x, b.legRadius * 0.6f, b.legRadius * 0.35f},
                   {b.legRadius * 1.2f, b.legRadius * 0.6f, b.legRadius * 1.6f}, look.shoes,
                   ModelMesh::NO_TURN, Cut::InPart);
  });
}

void AddTorso(ModelMesh& mesh, const FigureProportions& f, const CharacterLook& look) {
  const FigureProportions::Build& b = f.build;
  mesh.Rounded({0.0f, f.hipY + b.torsoHeight * 0.5f, 0.0f},
               {b.torsoWidth, b.torsoHeight + 0.02f, b.torsoDepth}, f.TorsoBevel(), look.top);
  // A build with no belly gets no ellipsoid at all, rather than one without volume.
  if (b.belly > 0.0f) {
    mesh.Ellipsoid(f.BellyCentre(), f.BellyRadii(), look.top);
  }
  // No neck: the head sits into the torso's top, and a neck there would show no pixel.
}

// Bare arms take the same skin colour as short-sleeved ones but have no sleeve piece. A big belly
// pushes the hands outwards: a belly of 0.2 moves each by 0.03. RightHand in the features repeats
// this x formula, so both must change together.
void AddArms(ModelMesh& mesh, const FigureProportions& f, const CharacterLook& look) {
  const FigureProportions::Build& b = f.build;
  ModelMesh::Mirrored([&](float side) {
    glm::vec3 shoulder{side * f.armX, f.shoulderY - b.armRadius, 0.0f};
    glm::vec3 hand{side * (f.armX + 0.01f + b.belly * 0.15f), f.hipY + 0.01f, 0.01f};
    glm::vec4 arm = look.sleeves == Sleeves::Long ? look.top : look.skin;
    // Short sleeves hide both ends of the arm (in the sleeve, in the hand).
    mesh.Limb(shoulder, hand, b.armRadius, arm,
              look.sleeves == Sleeves::Short ? Cut::InPart : Cut::Outline);
    // The sleeve covers the first 30% of the way from shoulder to hand.
    if (look.sleeves == Sleeves::Short) {
      mesh.Limb(shoulder, glm::mix(shoulder, hand, 0.3f), b.armRadius * 1.2f, look.top);
    }
    mesh.Ball(hand - glm::vec3(0.0f, b.armRadius * 0.6f, 0.0f), b.armRadius * 1.1f, look.skin,
              Cut::Speck);
  });
}

void AddHead(ModelMesh& mesh, const FigureProportions& f, const CharacterLook& look) {
  float r = f.headR;
  mesh.Ellipsoid({0.0f, f.headY, 0.0f}, {r, r * 0.96f, r * 0.98f}, look.skin);
  ModelMesh::Mirrored([&](float side) {
    mesh.Ellipsoid({side * 0.97f * r, f.headY - 0.05f * r, 0.0f}, {0.14f * r, 0.2f * r, 0.12f * r},
                   look.skin, ModelMesh::NO_TURN, Cut::Speck);
    // The blush is almost flush: its back lies at 0.72 head radii, where the skin is at about
    // 0.73.
    mesh.Ellipsoid({side * 0.58f * r, f.headY - 0.32f * r, 0.78f * r},
                   {0.13f * r, 0.07f * r, 0.06f * r}, Palette::BLUSH, ModelMesh::NO_TURN,
                   Cut::Speck);
  });
  CharacterBody::AddEyes(mesh, f);
}

// The cap of hair over the crown and the back of the head; the face stays clear.
void HairCap(ModelMesh& mesh, const FigureProportions& f, const glm::vec4& color,
             float size = 1.08f) {
  // At eye height the cap's front is at about 0.88 head radii and the face at about 0.98, which is
  // what keeps the hair off the eyes. A larger size brings it forward.
  float r = f.headR;
  mesh.Ellipsoid({0.0f, f.headY + 0.28f * r, -0.1f * r}, {size * r, 0.8f * r, size * r}, color);
}

}  // namespace

// The eyes' centres lie just inside the face, so with no offset only their front, up to 0.98 head
// radii, shows.
void CharacterBody::AddEyes(ModelMesh& mesh, const FigureProportions& f, float inFront) {
  float r = f.headR;
  ModelMesh::Mirrored([&](float side) {
    mesh.Ellipsoid({side * 0.36f * r, f.headY - 0.05f * r, 0.9f * r + inFront},
                   {0.11f * r, 0.15f * r, 0.08f * r}, Palette::INK, ModelMesh::NO_TURN, Cut::Dot);
  });
}

ModelMesh CharacterBody::Body(const FigureProportions& f, const CharacterLook& look,
                              float coarseness) {
  ModelMesh mesh;
  mesh.coarseness = coarseness;
  AddLegs(mesh, f, look);
  AddTorso(mesh, f, look);
  AddArms(mesh, f, look);
  AddHead(mesh, f, look);
  return mesh;
}

// Hair::None gives back a mesh without pieces.
ModelMesh CharacterBody::Hair(const FigureProportions& f, const CharacterLook& look,
                              float coarseness) {
  ModelMesh mesh;
  mesh.coarseness = coarseness;
  float r = f.headR;
  float y = f.headY;
  const glm::vec4& c = look.hairColor;
  switch (look.hair) {
    case Hair::None:
      break;
    case Hair::Short:
      HairCap(mesh, f, c);
      break;
    case Hair::Long:
      HairCap(mesh, f, c);
      mesh.Ellipsoid({0.0f, y - 0.4f * r, -0.55f * r}, {1.0f * r, 1.0f * r, 0.55f * r}, c);
      break;
    case Hair::Pigtails:
      HairCap(mesh, f, c);
      ModelMesh::Mirrored([&](float side) {
        mesh.Ellipsoid({side * 1.12f * r, y - 0.3f * r, -0.2f * r}, {0.3f * r, 0.55f * r, 0.3f * r},
                       c, ModelMesh::Turn(0.0f, 0.0f, side * 18.0f));
      });
      break;
    case Hair::Ponytail:
      HairCap(mesh, f, c);
      mesh.Ellipsoid({0.0f, y - 0.05f * r, -1.15f * r}, {0.3f * r, 0.75f * r, 0.3f * r}, c,
                     ModelMesh::Turn(-28.0f, 0.0f, 0.0f));
      break;
    case Hair::Bun:
      HairCap(mesh, f, c);
      mesh.Ball({0.0f, y + 1.02f * r, -0.3f * r}, 0.42f * r, c);
      break;
    // The bowl cut is the one style with hair that does without the cap; its single larger
    // ellipsoid replaces it.
    case Hair::Bowl:
      mesh.Ellipsoid({0.0f, y + 0.2f * r, -0.02f * r}, {1.1f * r, 0.82f * r, 1.1f * r}, c);
      break;
    case Hair::Spiky:
      HairCap(mesh, f, c);
      // Five spikes fan out at -48, -24, 0, 24 and 48 degrees, each rolled by its own angle so
      // that it points away from the crown.
      for (int i = 0; i < 5; ++i) {
        float a = static_cast<float>(i - 2) * 24.0f;
        mesh.Block({std::sin(glm::radians(a)) * 0.55f * r, y + 0.95f * r, -0.15f * r},
                   {0.28f * r, 0.55f * r, 0.28f * r}, c, ModelMesh::Turn(-15.0f, 45.0f, -a));
      }
      break;
    case Hair::Curly:
      HairCap(mesh, f, c, 1.05f);
      // Eight curls, 45 degrees apart, form a ring. Neighbours are at most about 0.61 head radii
      // apart and 0.72 across, so they overlap without gaps.
      for (int i = 0; i < 8; ++i) {
        float a = glm::radians(static_cast<float>(i) * 45.0f);
        mesh.Ball({std::cos(a) * 0.8f * r, y + 0.6f * r, std::sin(a) * 0.75f * r - 0.15f * r},
                  0.36f * r, c);
      }
      mesh.Ball({0.0f, y + 0.95f * r, -0.1f * r}, 0.45f * r, c);
      break;
    case Hair::Topknot:
      HairCap(mesh, f, c, 1.04f);
      mesh.Ellipsoid({0.0f, y + 1.02f * r, 0.05f * r}, {0.22f * r, 0.2f * r, 0.5f * r}, c);
      break;
    case Hair::Swept:
      HairCap(mesh, f, c);
      mesh.Ellipsoid({0.25f * r, y + 0.82f * r, 0.45f * r}, {0.62f * r, 0.3f * r, 0.48f * r}, c,
                     ModelMesh::Turn(0.0f, 0.0f, -12.0f));
      break;
  }
  return mesh;
}

}  // namespace liftload
